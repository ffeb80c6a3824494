#include "StroboscopeEffect.h"

#include <cmath>

#include "Pixels.h"
#include "color_conversion_services/color_conversion.h"
#include "mixerlib.h"

namespace {
constexpr stroboscope_setup_datas kDefaults{0x900, 0, 1, 2};
}

void stroboscopeColor(int hue, int& red, int& green, int& blue) {
    if (hue == 0) {
        red = green = blue = 255;
        return;
    }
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
    const int64_t k = (com->parameter(setup.speedSlot) >> 1) / 32;
    const int64_t phase = ((k + 1) * getElapsedTime()) % 1000;
    const int64_t softness = com->parameter(setup.softnessSlot) & ~1;
    const int level = static_cast<int>(clampTo<int64_t>(((phase - 500) * softness) / 100, 0, 255));
    uint8_t tables[3][256];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) tables[c][v] = static_cast<uint8_t>((flash[c] * level + v * (255 - level)) >> 8);
    if (dstBitMap->bitsPerPixel != 32) return;
    const int width = walkWidth(), height = walkHeight();
    for (int y = 0; y < height; ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(rowOf(srcBitMap, y));
        uint32_t* out = reinterpret_cast<uint32_t*>(rowOf(dstBitMap, y));
        for (int x = 0; x < width; ++x) {
            const uint32_t p = in[x];
            out[x] = (static_cast<uint32_t>(tables[0][(p >> 16) & 0xFF]) << 16) |
                     (static_cast<uint32_t>(tables[1][(p >> 8) & 0xFF]) << 8) | tables[2][p & 0xFF];
        }
    }
}

PRISMATICA_EXPORT void Lib_GetStroboscopeColor(int hue, int& red, int& green, int& blue) {
    stroboscopeColor(hue, red, green, blue);
}

PRISMATICA_EXPORT float Lib_GetStroboscopeBPM(int value, float bpm) {
    value = clampTo(value, 0, 255);
    const float f = value > 127 ? (value - 128) / 127.0f : (value - 128) / 128.0f;
    const float cube = std::pow(f, 3.0f);
    const float factor = cube >= 0.0f ? 3.0f : 0.75f;
    return std::floor((cube * factor + 1.0f) * bpm + 0.5f);
}
