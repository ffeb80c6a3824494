#pragma once
// Contrast between two colours as the readability tests judge it: relative
// luminance of sRGB colours and their ratio.

#include <QColor>

#include <algorithm>
#include <cmath>

inline double luminance(const QColor& colour) {
    auto linear = [](int channel) {
        double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// 1 for the same colour, 21 for black on white.
inline double contrast(const QColor& a, const QColor& b) {
    double lighter = std::max(luminance(a), luminance(b)), darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}
