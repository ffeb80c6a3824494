#pragma once

#include <QFont>

#include "core/T_StaticSingleton.h"

class QWidget;

// The process-wide font holder. Every window, dialog and some widgets call
// adjust right after building their form: the one place to correct fonts
// should a platform need it. On this one the fonts come from fontconfig as
// they are, and adjust changes nothing.
class FontAdjust : public T_StaticSingleton<FontAdjust> {
public:
    FontAdjust();
    virtual ~FontAdjust();

    void adjust(QWidget* widget);

private:
    QFont small;
    QFont medium;
    QFont large;
};
