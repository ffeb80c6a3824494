/*
 * Fades each frame of a 32-bit picture towards a flash colour, by a level that rises in the second
 * half of each timed cycle. The constructor keeps a record only with version 0x900; otherwise it
 * uses slots 0, 1 and 2 for speed, hue and softness, and it needs a work bitmap when the sizes
 * differ. Render reads the three slots every frame. Two exports give the flash colour, and a tempo
 * scaled by a slot value.
 */
#include "StroboscopeEffect.h"

#include <cmath>

#include "Pixels.h"
#include "color_conversion_services/color_conversion.h"
#include "mixerlib.h"

namespace {

constexpr stroboscope_setup_datas kDefaults{0x900, 0, 1, 2};

// Each channel fades towards the flash colour by `level`: (C L + v (255 - L)) >> 8.
FX_PIXEL_LOOP void flashRow(const uint32_t* in, uint32_t* out, int width, uint32_t r, uint32_t g, uint32_t b,
                            uint32_t level) {
    const uint32_t keep = 255 - level;
    const uint32_t fr = r * level, fg = g * level, fb = b * level;
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        out[x] = (((fr + ((p >> 16) & 0xFF) * keep) >> 8) << 16) | (((fg + ((p >> 8) & 0xFF) * keep) >> 8) << 8) |
                 ((fb + (p & 0xFF) * keep) >> 8);
    }
}

}  // namespace

void stroboscopeColor(int hue, int& red, int& green, int& blue) {
    if (hue == 0) {
        red = green = blue = 255;
        return;
    }
    // Hue 1..255 scales linearly onto 0..92160 for HSVtoRGB_fixed; hue 128 gives 46260.
    HSVtoRGB_fixed(&red, &green, &blue, static_cast<int>(static_cast<int64_t>(hue) * 92160 / 255), 255, 255);
}

StroboscopeEffect::StroboscopeEffect(CEffectBase* context, const stroboscope_setup_datas* record)
    : CRenderInterface(context) {
    if (!CRenderInterface::IsOK()) return;
    setup = record && record->setupVersion == 0x900 ? *record : kDefaults;
    if (!isSameSize(srcBitMap, dstBitMap) && !makeWorkBitMapIfNotSameSize()) return;
    ready = true;
}

void StroboscopeEffect::Render() {
    if (!IsOK()) return;
    copyToWorkBitMapIfNecessary();
    int flash[3];
    stroboscopeColor(com->parameter(setup.hueSlot), flash[0], flash[1], flash[2]);
    // Slot values 0..255 give k from 0 to 3, so one cycle lasts 1000, 500, 333 or 250 time units.
    const int64_t k = (com->parameter(setup.speedSlot) >> 1) / 32;
    const int64_t phase = ((k + 1) * getElapsedTime()) % 1000;
    const int64_t softness = com->parameter(setup.softnessSlot) & ~1;
    // The level is zero for the first half of the cycle, then ramps up: softness 100 at phase 750
    // gives 250, and the result is clamped at 255.
    const int level = static_cast<int>(clampTo<int64_t>(((phase - 500) * softness) / 100, 0, 255));
    if (dstBitMap->bitsPerPixel != 32) return;
    const int width = walkWidth(), height = walkHeight();
    for (int y = 0; y < height; ++y)
        flashRow(reinterpret_cast<const uint32_t*>(rowOf(srcBitMap, y)), reinterpret_cast<uint32_t*>(rowOf(dstBitMap, y)),
                 width, static_cast<uint32_t>(flash[0]), static_cast<uint32_t>(flash[1]), static_cast<uint32_t>(flash[2]),
                 static_cast<uint32_t>(level));
}

PRISMATICA_EXPORT void Lib_GetStroboscopeColor(int hue, int& red, int& green, int& blue) {
    stroboscopeColor(hue, red, green, blue);
}

PRISMATICA_EXPORT float Lib_GetStroboscopeBPM(int value, float bpm) {
    value = clampTo(value, 0, 255);
    // Value 128 keeps the bpm unchanged, 255 gives four times it and 0 a quarter of it, so 120
    // becomes 480 or 30.
    const float f = value > 127 ? (value - 128) / 127.0f : (value - 128) / 128.0f;
    const float cube = std::pow(f, 3.0f);
    const float factor = cube >= 0.0f ? 3.0f : 0.75f;
    return std::floor((cube * factor + 1.0f) * bpm + 0.5f);
}
