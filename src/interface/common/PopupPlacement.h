#pragma once

#include <QRect>
#include <QSize>

// Where a pop-up list opens beside the button that opens it: below the button
// when the whole list fits there, else above it when it fits there, else on
// the side with more room and only as high as that room (the list scrolls).
// The list never covers its button nor leaves the screen's available area.
class PopupPlacement {
public:
    // All three in global coordinates; the answer is the list's area.
    static QRect besideButton(const QSize& list, const QRect& button, const QRect& screen);
};
