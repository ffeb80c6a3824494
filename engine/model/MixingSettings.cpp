/*
 * Sets default blending values and validates the copy mode, keying mode and transparency before
 * storing them. The defaults are transparent copy, transparency 255, no mask, mask offset -1, and
 * an RGB effect with three parameters.
 */
#include "model/MixingSettings.h"

#include <algorithm>

MixingSettings::MixingSettings()
    : copyMode(TRANSFERT_TRANS),
      transparency(255),
      maskMode(MASK_NONE),
      maskFilterType(MASK_FILTER_PASS),
      maskCenter(0),
      maskWidth(0),
      maskSlope(0),
      maskOffset(-1),
      rgbEffect("RGBControl", 3) {}

void MixingSettings::setCopyMode(Transfert_modes mode) {
    switch (mode) {
    case TRANSFERT_COPY:
    case TRANSFERT_TRANS:
    case TRANSFERT_ADD:
    case TRANSFERT_SUB:
    case TRANSFERT_MUL:
    case TRANSFERT_MIN:
    case TRANSFERT_MAX:
        copyMode = mode;
        break;
    default:
        copyMode = TRANSFERT_TRANS;
        break;
    }
}

void MixingSettings::setTransparency(int value) {
    // The value is clamped into 0..255: 300 stores 255 and -5 stores 0.
    transparency = std::clamp(value, 0, 255);
}

void MixingSettings::setMaskMode(Mask_modes mode) {
    switch (mode) {
    case MASK_LUMINANCE:
    case MASK_CHROMINANCE:
        maskMode = mode;
        break;
    default:
        // Any mode other than luminance or chrominance, including MASK_NONE itself, ends here.
        maskMode = MASK_NONE;
        break;
    }
}
