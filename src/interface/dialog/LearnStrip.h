#pragma once

#include <QRect>
#include <QString>

class QFrame;
class QWidget;

// One light-grey strip of a learn dialog ("Press ESC to abort"...): a frame laid
// over the dialog's form, hidden until needed, whose label is as wide as the
// strip, 20 pixels high and shows its text centred, dark on the light ground.
QFrame* makeLearnStrip(QWidget* dialog, const QString& text, const QRect& geometry, int labelTop, bool bold);
