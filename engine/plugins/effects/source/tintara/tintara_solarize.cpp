/*
 * Solarizes the picture through a tone table. A half sine rising and falling back across the range
 * (or, in mode 2, a cosine falling and rising) is blended with the identity by the strength, and
 * mapThroughToneTable applies it. Zero strength only copies the picture.
 */
#include <cmath>

#include "tintara.h"

namespace {

constexpr double kPi = 3.1415926535898;

// A half-wave (sine) or its complement (cosine) over `size` entries whose top
// is `top`, mirrored about the middle, then blended with the identity.
void solarizeCurve(uint8_t* curve, int size, bool inverse, float strength) {
    const int top = size - 1;
    for (int k = 0; k < size / 2; ++k) {
        const double angle = k * kPi / top;
        curve[k] = static_cast<uint8_t>(static_cast<int>((inverse ? std::cos(angle) : std::sin(angle)) * top));
        curve[top - k] = curve[k];
    }
    // Strength 1 keeps the wave alone and 0 keeps the identity: in the 256-entry sine table entry
    // 64 is 180, and at strength 0.5 it becomes int(32 + 90) = 122.
    const float rest = 1.0f - strength;
    for (int k = 0; k < size; ++k)
        curve[k] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(k) * rest + curve[k] * strength) & 0xFF);
}

}  // namespace

int Tintara::Solarize() {
    copyToWorkBitMapIfNecessary();
    float strength;
    if (filterDatas.useParameter) {
        int v;
        parameterStrength(v);
        strength = static_cast<float>(v) / 127.0f;
    } else {
        strength = static_cast<float>(filterDatas.fixedIntensity) / 100.0f;
    }
    if (strength == 0.0f) {
        copyBlit();
        return 0;
    }
    const bool inverse = filterDatas.filterMode == 2;
    if (bitDepth == 32)
        solarizeCurve(toneTable32, 256, inverse, strength);
    else
        solarizeCurve(toneTable16, 32, inverse, strength);
    mapThroughToneTable();
    return 0;
}
