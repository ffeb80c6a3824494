/*
 * Splits a packed 0xAARRGGBB value into a QColor and packs a QColor back.
 */
#include "common/ColorConverter.h"

QColor ColorConverter::toQColor(unsigned int packed) const {
    // For example, 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128.
    return QColor((packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF, (packed >> 24) & 0xFF);
}

unsigned int ColorConverter::toPackedColor(const QColor& color) const {
    int red = 0, green = 0, blue = 0, alpha = 0;
    color.getRgb(&red, &green, &blue, &alpha);
    return static_cast<unsigned int>(alpha) << 24 | (static_cast<unsigned int>(red) & 0xFF) << 16 |
           ((static_cast<unsigned int>(green) << 8) & 0xFFFF) | (static_cast<unsigned int>(blue) & 0xFF);
}
