#include "common/FontAdjust.h"

FontAdjust::FontAdjust() {
    small.setPixelSize(11);
    medium.setPixelSize(13);
    large.setPixelSize(16);
}

FontAdjust::~FontAdjust() = default;

void FontAdjust::adjust(QWidget*) {}
