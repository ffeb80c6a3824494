#pragma once

#include <QFont>

#include "core/T_StaticSingleton.h"

class QWidget;

// The process-wide font holder. Every window, dialog and some widgets call
// adjust right after building their form: the one place to correct fonts for
// the platform.
//
// The forms give their font sizes in points as the desktop they were drawn on
// measures them, one point to one pixel (72 logical dots per inch). Here a
// point is 96/72 of a pixel, so a label drawn 87 pixels wide for "TRELL-NET" at
// 13 points would cut its text. adjust turns every point size that a form set
// on a widget into the same number of pixels; sizes the widget inherits from
// the application, and pixel sizes, are left as they are.
//
// The application font is the family those forms were measured with,
// Helvetica, which fontconfig gives as its metric twin where it is not
// installed (Nimbus Sans), at the 13-pixel size of that desktop's system font.
class FontAdjust : public T_StaticSingleton<FontAdjust> {
public:
    FontAdjust();
    virtual ~FontAdjust();

    // The widget and all its descendants.
    void adjust(QWidget* widget);

    QFont applicationFont() const;

private:
    QFont small;
    QFont medium;
    QFont large;
};
