#pragma once

#include <QColor>

#include "core/T_StaticSingleton.h"

// Packed colours 0xAARRGGBB to and from QColor.
class ColorConverter : public T_StaticSingleton<ColorConverter> {
public:
    virtual ~ColorConverter() = default;

    QColor toQColor(unsigned int packed) const;
    unsigned int toPackedColor(const QColor& color) const;
};
