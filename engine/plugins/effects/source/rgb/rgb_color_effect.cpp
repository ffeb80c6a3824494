/*
 * Turns elapsed time into one factor per colour channel and applies it to every pixel, while
 * scaling the source onto the destination with 16.16 fixed-point steps. The constructor reads a
 * record only when IsSetup finds it filled, and from it takes the mode, the periods in
 * milliseconds and the parameter slots. Render must run RenderPhase0, which fills the three
 * factors, before RenderPhase2, which hands them down a chain of templates. cycleByMode fixes the
 * mode, cycleWidth picks the same-width path, cyclePixels picks a clamped source row and cycleRow
 * handles the pixels.
 */
#include "rgb_color_effect.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "Pixels.h"

int16_t ColorCycling::mul_table_[128][32];

namespace {

// The channel operations of the three modes on an 8-bit (32-bit pixels) or
// five-bit (16-bit pixels) channel value; a factor of -1 keeps the value.
template <int Mode, int Bits>
inline int cycleChannel(int c, int f) {
    // Only shift and gain can receive -1 from ColorFactor; fold factors always lie in 0..511.
    if (Mode != 3 && f < 0) return c;
    if constexpr (Mode == 1) {
        // Shift adds the factor with wrap-around: for 8 bits, c 250 and f 10 give 270 & 255 = 14;
        // five-bit channels add f >> 2, which is at most 31.
        return Bits == 8 ? (c + 2 * f) & 255 : (c + (f >> 2)) & 31;
    } else if constexpr (Mode == 2) {
        // Gain multiplies by f/32 and caps at 31; 8-bit values drop to five bits first, so c 200
        // and f 16 give (16 * 25) >> 5 = 12, widened back to 96, while f 48 caps at 31, giving
        // 248.
        return Bits == 8 ? std::min((f * (c >> 3)) >> 5, 31) << 3 : std::min((f * c) >> 5, 31);
    } else {
        if (Bits == 8) {
            // Fold mirrors any overshoot back down: c 200 and f 100 give 300, shown as 211;
            // five-bit channels use f >> 3 over a period of 64.
            const int s = (c + f) & 511;
            return s <= 255 ? s : 511 - s;
        }
        const int s = (c + (f >> 3)) & 63;
        return s <= 31 ? s : 63 - s;
    }
}

template <int Mode, typename Layout, bool SameWidth>
FX_PIXEL_LOOP void cycleRow(const typename Layout::Pixel* in, typename Layout::Pixel* out, int width, int64_t xStep,
                            int fr, int fg, int fb) {
    constexpr int bits = Layout::kBits;
    int64_t xOffset = 0;
    for (int c = 0; c < width; ++c, xOffset += xStep) {
        // The step keeps every column inside the source: no test per pixel.
        const typename Layout::Pixel p = SameWidth ? in[c] : in[xOffset >> 16];
        out[c] = Layout::pack(cycleChannel<Mode, bits>(Layout::red(p), fr), cycleChannel<Mode, bits>(Layout::green(p), fg),
                              cycleChannel<Mode, bits>(Layout::blue(p), fb));
    }
}

template <int Mode, typename Layout, bool SameWidth>
void cyclePixels(CBitMap* source, CBitMap* destination, int width, int height, int64_t xStep, int64_t yStep,
                 int fr, int fg, int fb) {
    using Pixel = typename Layout::Pixel;
    const int sourceHeight = bitmapHeight(*source);
    int64_t yOffset = 0;
    for (int r = 0; r < height; ++r, yOffset += yStep) {
        const int sourceRow = clampTo<int>(static_cast<int>(yOffset >> 16), 0, sourceHeight - 1);
        cycleRow<Mode, Layout, SameWidth>(reinterpret_cast<const Pixel*>(rowOf(source, sourceRow)),
                                          reinterpret_cast<Pixel*>(rowOf(destination, r)), width, xStep, fr, fg, fb);
    }
}

template <int Mode, typename Layout>
void cycleWidth(CBitMap* source, CBitMap* destination, int width, int height, int64_t xStep, int64_t yStep, int fr,
                int fg, int fb) {
    // 65536 is exactly one source column per destination column, so that path reads in[c] without
    // the offset.
    if (xStep == 65536)
        cyclePixels<Mode, Layout, true>(source, destination, width, height, xStep, yStep, fr, fg, fb);
    else
        cyclePixels<Mode, Layout, false>(source, destination, width, height, xStep, yStep, fr, fg, fb);
}

template <typename Layout>
void cycleByMode(int mode, CBitMap* source, CBitMap* destination, int width, int height, int64_t xStep,
                 int64_t yStep, int fr, int fg, int fb) {
    switch (mode) {
    case 2: cycleWidth<2, Layout>(source, destination, width, height, xStep, yStep, fr, fg, fb); break;
    case 3: cycleWidth<3, Layout>(source, destination, width, height, xStep, yStep, fr, fg, fb); break;
    default: cycleWidth<1, Layout>(source, destination, width, height, xStep, yStep, fr, fg, fb); break;
    }
}

}  // namespace

// Read through the constructor's flag tests, 0xBE sets 0x80 without 0x01, so fold, and 0x3E sets
// neither, so shift. Both set 0x10 to cycle, and 0x20 with 0x02, 0x04 and 0x08 to tie red, green
// and blue to slots 0, 1 and 2.
void colorCyclingRecordFor(color_effect_datas& record, bool slow) {
    std::memset(&record, 0, sizeof record);
    record.periodRed = slow ? 2.0f : 1.0f;
    record.periodGreen = slow ? 3.5f : 1.0f;
    record.periodBlue = slow ? 4.1f : 1.0f;
    record.cycleRed = record.cycleGreen = record.cycleBlue = 1;
    record.parameterRed = 0;
    record.parameterGreen = 1;
    record.parameterBlue = 2;
    record.flags = slow ? 0xBE : 0x3E;
}

// Bytes 8 to 39 are everything after the header. One non-zero byte among them makes the record
// count; otherwise the constructor keeps its defaults: periods of 1, 2 and 4 seconds, shift, and
// no slots.
bool ColorCycling::IsSetup(const color_effect_datas* datas) {
    if (!datas) return false;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(datas);
    for (size_t i = 8; i < 40 && i < sizeof *datas; ++i)
        if (bytes[i]) return true;
    return false;
}

ColorCycling::ColorCycling(CEffectBase* context, const color_effect_datas* datas) : CRenderInterface(context) {
    if (!CRenderInterface::IsOK()) return;
    if (IsSetup(datas)) {
        auto milliseconds = [](float seconds) {
            return static_cast<int32_t>(clampTo(seconds * 1000.0f, -2.0e9f, 2.0e9f));
        };
        periodRed = milliseconds(datas->periodRed);
        periodGreen = milliseconds(datas->periodGreen);
        periodBlue = milliseconds(datas->periodBlue);
        const uint8_t flags = datas->flags;
        // Gain needs 0x01 alone and fold needs 0x80 alone; neither or both mean shift.
        mode = (flags & 0x81) == 0x01 ? 2 : (flags & 0x81) == 0x80 ? 3 : 1;
        const bool parameters = flags & 0x20;
        // A channel follows its slot only when 0x20 and its own bit are both set; -1 marks no
        // slot.
        parameterRed = parameters && (flags & 0x02) ? datas->parameterRed : -1;
        parameterGreen = parameters && (flags & 0x04) ? datas->parameterGreen : -1;
        parameterBlue = parameters && (flags & 0x08) ? datas->parameterBlue : -1;
        const bool cycling = flags & 0x10;
        if (!cycling || !datas->cycleRed) periodRed = 0;
        if (!cycling || !datas->cycleGreen) periodGreen = 0;
        if (!cycling || !datas->cycleBlue) periodBlue = 0;
    }
    // Source pixels per destination pixel in 16.16: 640 source columns onto 320 destination
    // columns give 131072, two columns per step.
    xStep = (static_cast<int64_t>(srcWidth) << 16) / dstWidth;
    yStep = (static_cast<int64_t>(srcHeight) << 16) / dstHeight;
    for (int f = 0; f < 128; ++f)
        for (int v = 0; v < 32; ++v) mul_table_[f][v] = static_cast<int16_t>(std::min((f * v) >> 5, 31));
    ready = true;
}

// Gives 0..127 for shift and gain, -1 when a channel has neither slot nor period, and 0..511 for
// fold. The position in the period is a sawtooth for shift, a triangle for gain and a ramp for
// fold; the slot value is then added and folded back, and a negative period reverses the result.
int ColorCycling::ColorFactor(int parameter, int period, long elapsed) const {
    const int64_t P = std::llabs(static_cast<int64_t>(period));
    const uint32_t v = static_cast<uint16_t>(com->parameter(parameter));
    const int64_t t = elapsed;
    if (mode == 3) {
        int64_t phase = P == 0 ? 0 : (t * 512) / P;
        if (parameter >= 0) phase += (2 * v) & 0x1FC;
        phase &= 511;
        if (period < 0) phase = 511 - phase;
        return static_cast<int>(phase);
    }
    if (parameter < 0 && P == 0) return -1;
    int64_t x = 0;
    if (P != 0) {
        if (mode == 2) {
            // Gain: P 2000 and t 1500 give 384, folded to 127, so the factor rises and falls once
            // per period.
            x = ((t * 512) / P) & 511;
            if (x >= 256) x = 511 - x;
        } else {
            // Shift: P 1000 and t 1500 give 384, minus 256 is 128, a ramp that restarts every
            // period.
            x = ((t * 256) / P) & 511;
            if (x >= 256) x -= 256;
        }
    }
    int64_t y = x;
    if (parameter >= 0) {
        y = x + (v & 0xFE);
        if (y > 255) y = 511 - y;
    }
    if (period < 0) y = 255 - y;
    return static_cast<int>(y >> 1);
}

void ColorCycling::Render() {
    if (!ready) return;
    RenderPhase0();
    RenderPhase2(0);
}

void ColorCycling::RenderPhase0() {
    const long elapsed = static_cast<long>(getElapsedTime());
    factorRed = ColorFactor(parameterRed, periodRed, elapsed);
    factorGreen = ColorFactor(parameterGreen, periodGreen, elapsed);
    factorBlue = ColorFactor(parameterBlue, periodBlue, elapsed);
}

void ColorCycling::RenderPhase2(int) {
    // Other depths are not drawn, and 16-bit destinations always take the 555 layout.
    if (dstBitMap->bitsPerPixel == 32)
        render888(0);
    else if (dstBitMap->bitsPerPixel == 16)
        render555(0);
}

void ColorCycling::render888(int) {
    cycleByMode<Rgb32>(mode, srcBitMap, dstBitMap, dstWidth, dstHeight, xStep, yStep, factorRed, factorGreen,
                       factorBlue);
}

void ColorCycling::render555(int) {
    cycleByMode<Rgb555>(mode, srcBitMap, dstBitMap, dstWidth, dstHeight, xStep, yStep, factorRed, factorGreen,
                        factorBlue);
}
