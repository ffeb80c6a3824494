/*
 * Applies per-channel gains or a brightness and contrast lookup table to 32-bit pictures row by
 * row, with an optional inversion afterwards. The constructor falls back to kDefaults when the
 * record is missing or has another version, and makes a work bitmap when source and destination
 * differ in size. Render runs only if all of that succeeded.
 */
#include "ColorControlEffect.h"

#include "ByteCurve.h"
#include "Pixels.h"

namespace {

constexpr int32_t kSetupVersion = 0x900;

// The record of "Brightness Contrast", which a record that was never filled in gets.
constexpr color_control_setup_datas kDefaults{kSetupVersion, 0, 0, 1, 2, 1, 0, 1, false};

// Each channel is multiplied by its gain and divided by 256, so 256 keeps it and 128 halves it.
// The top byte is 0 before the XOR; an all-ones flip inverts the channels and sets that byte.
FX_PIXEL_LOOP void gainRow(const uint32_t* in, uint32_t* out, int width, uint32_t gr, uint32_t gg, uint32_t gb,
                           uint32_t flip) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        const uint32_t r = (gr * ((p >> 16) & 0xFF)) >> 8, g = (gg * ((p >> 8) & 0xFF)) >> 8, b = (gb * (p & 0xFF)) >> 8;
        out[x] = (((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF)) ^ flip;
    }
}

const uint32_t* inRow(CBitMap* b, int y) { return reinterpret_cast<const uint32_t*>(rowOf(b, y)); }
uint32_t* outRow(CBitMap* b, int y) { return reinterpret_cast<uint32_t*>(rowOf(b, y)); }

}  // namespace

ColorControlEffect::ColorControlEffect(CEffectBase* context, const color_control_setup_datas* record)
    : CRenderInterface(context) {
    if (!CRenderInterface::IsOK()) return;
    setup = record && record->setupVersion == kSetupVersion ? *record : kDefaults;
    if (!isSameSize(srcBitMap, dstBitMap) && !makeWorkBitMapIfNotSameSize()) return;
    ready = true;
}

void ColorControlEffect::Render() {
    if (!IsOK()) return;
    copyToWorkBitMapIfNecessary();
    if (dstBitMap->bitsPerPixel != 32) return;
    const int width = walkWidth(), height = walkHeight();
    const uint32_t flip = setup.invert ? 0xFFFFFFFFu : 0u;
    // Gains take precedence over the curve; with neither enabled nothing is drawn here.
    if (setup.gainEnabled) {
        const uint32_t gr = static_cast<uint16_t>(com->parameter(setup.redSlot));
        const uint32_t gg = static_cast<uint16_t>(com->parameter(setup.greenSlot));
        const uint32_t gb = static_cast<uint16_t>(com->parameter(setup.blueSlot));
        for (int y = 0; y < height; ++y) gainRow(inRow(srcBitMap, y), outRow(dstBitMap, y), width, gr, gg, gb, flip);
    } else if (setup.contrastEnabled) {
        const int brightness = com->parameter(setup.brightnessSlot) - 128;
        // Parameters reach the effect in 0..255, so the divisor never reaches 0.
        const int contrast = clampTo<int>(com->parameter(setup.contrastSlot), 0, 255);
        // A contrast of 128 gives factor 1, 0 about 0.33 and 255 about 2.94, scaling each value's
        // distance from 128. The brightness parameter then shifts the result by its offset from
        // 128 before the clamp to 0..255.
        const double factor = ((contrast + 127) * 259.0) / ((387 - contrast) * 255.0);
        uint8_t table[256];
        for (int v = 0; v < 256; ++v)
            table[v] = static_cast<uint8_t>(
                clampTo<int>(static_cast<int>((v - 128) * factor + 128) + brightness, 0, 255));
        for (int y = 0; y < height; ++y) curveRow32(inRow(srcBitMap, y), outRow(dstBitMap, y), width, table, flip);
    }
}
