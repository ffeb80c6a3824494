/*
 * Applies a levels curve set by three points, black, middle and white, taken from setup values or
 * parameter slots. Render turns these into low, mid and high and refills the lookup tables only
 * when one of them moved. It then walks the shared area row by row. 32-bit pictures either shift
 * all channels by a delta looked up from a weighted luminance sum or map each channel through a
 * byte curve, and 16-bit pictures map each whole pixel through a 65536-entry table.
 */
#include "ContrastEffect.h"

#include "ByteCurve.h"
#include "Pixels.h"

namespace {

constexpr int32_t kSetupVersion = 0x900;
constexpr contrast_setup_datas kDefaults{kSetupVersion, 0, 0, 127, 1, 50, 2, false, true, true, false, true, true, false};

// The transfer curve through (low, 0), (mid, half) and (high, 2 half), with
// `bottom` below the black point and `top` above the white point.
int transfer(int i, int low, int mid, int high, double half, int bottom, int top) {
    // With low 0, mid 128, high 255 and half 127.5, i = 64 gives 64*127.5/128 = 63, and i = 192
    // gives (64/127+1)*127.5 = 191.
    if (i < low) return bottom;
    if (i > high || low == high) return top;
    if (i < mid) {
        if (mid == low) return 0;
        return static_cast<int>(static_cast<double>(i - low) * half / static_cast<double>(static_cast<float>(mid - low)));
    }
    if (high == mid) return static_cast<int>(2 * half);
    const float q = static_cast<float>(i - mid) / static_cast<float>(high - mid);
    return static_cast<int>((q + 1.0f) * static_cast<float>(half));
}

// The offset the luminance curve adds to every channel at index i.
int lumaDelta(int i, int low, int mid, int high) {
    // Black stays black, because index 0 never moves.
    if (i == 0) return 0;
    // The far-off bottom and top make any index below low shift channels by at most (-765-i)/3,
    // which is -255 or less, and any index above high by at least (1530-765)/3 = 255, so clamping
    // yields black or white.
    return (transfer(i, low, mid, high, 382.5, -765, 1530) - i) / 3;
}

template <typename Layout>
uint16_t levelsPixel(unsigned p, const contrast_setup_datas& setup, const uint8_t* channelTable, int low, int mid,
                     int high) {
    int r = Layout::red(static_cast<typename Layout::Pixel>(p)) << 3;
    int g = Layout::green(static_cast<typename Layout::Pixel>(p)) << 3;
    int b = Layout::blue(static_cast<typename Layout::Pixel>(p)) << 3;
    if (setup.luminance) {
        const int d = lumaDelta(r + g + g / 2 + b / 2, low, mid, high);
        r = clampTo(r + d, 0, 255), g = clampTo(g + d, 0, 255), b = clampTo(b + d, 0, 255);
    } else if (channelTable) {
        r = channelTable[r], g = channelTable[g], b = channelTable[b];
    }
    return Layout::pack(r >> 3, g >> 3, b >> 3);
}

FX_PIXEL_LOOP void lumaRow(const uint32_t* in, uint32_t* out, int width, const int32_t* __restrict delta,
                            uint32_t flip) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Channels up to 255 give indices up to 255 + 255 + 127 + 127 = 764, inside the 766-entry
        // table.
        const int d = delta[r + g + (g >> 1) + (b >> 1)];
        out[x] = Rgb32::pack(clampTo(r + d, 0, 255), clampTo(g + d, 0, 255), clampTo(b + d, 0, 255)) ^ flip;
    }
}

FX_PIXEL_LOOP void pixelRow(const uint16_t* in, uint16_t* out, int width, const uint16_t* __restrict table,
                             uint16_t flip) {
    for (int x = 0; x < width; ++x) out[x] = table[in[x]] ^ flip;
}

}  // namespace

ContrastEffect::ContrastEffect(CEffectBase* context, const contrast_setup_datas* record) : CRenderInterface(context) {
    if (!CRenderInterface::IsOK()) return;
    // Only a record with this exact version is used; anything else, null included, gets kDefaults.
    if (record && record->setupVersion == kSetupVersion) {
        setup = *record;
        keepTables = setup.perChannel ? 1 : 0;
        // Each early return in the constructor leaves ready false, including depths other than 32
        // and 16 bits.
        if (setup.perChannel && !(channelTable = fxAllocArray<uint8_t>(256))) return;
    } else {
        setup = kDefaults;
    }
    if (dstBitMap->bitsPerPixel == 32) {
        if (setup.luminance && !(lumaDeltaTable = fxAllocArray<int32_t>(766))) return;
    } else if (dstBitMap->bitsPerPixel == 16) {
        if (!(pixelTable = fxAllocArray<uint16_t>(65536))) return;
    } else {
        return;
    }
    // Differing sizes need a work bitmap, and without one the object is not ready.
    if (!isSameSize(srcBitMap, dstBitMap) && !makeWorkBitMapIfNotSameSize()) return;
    ready = true;
    // -1 differs from any point Render computes from nonnegative settings, so its first call fills
    // the tables.
    currentLow = currentMid = currentHigh = -1;
}

ContrastEffect::~ContrastEffect() {
    // The tables are the object's whatever its mode.
    fxFree(pixelTable);
    fxFree(lumaDeltaTable);
    fxFree(channelTable);
}

int ContrastEffect::GetUniversalController(CEffectBase* context, int type, int slot) {
    if (type != 2 || !context || static_cast<unsigned>(slot) > 15u) return 0;
    // Type 2 reads a parameter slot halved, taking 0..255 to 0..127; other types and slots outside
    // 0..15 give 0.
    return context->parameters[slot] >> 1;
}

void ContrastEffect::ComputeTables() {
    const int low = currentLow, mid = currentMid, high = currentHigh;
    if (setup.perChannel && channelTable)
        for (int v = 0; v < 256; ++v)
            channelTable[v] = static_cast<uint8_t>(v == 0 ? 0 : transfer(v, low, mid, high, 127.5, 0, 255));
    if (pixelFormat == kFormat32 && setup.luminance && lumaDeltaTable) {
        for (int i = 0; i < 766; ++i) lumaDeltaTable[i] = lumaDelta(i, low, mid, high);
    } else if ((pixelFormat == kFormat555 || pixelFormat == kFormat565) && pixelTable) {
        for (unsigned p = 0; p < 65536; ++p)
            pixelTable[p] = pixelFormat == kFormat555
                                ? levelsPixel<Rgb555>(p, setup, channelTable, low, mid, high)
                                : levelsPixel<Rgb565>(p, setup, channelTable, low, mid, high);
    }
}

void ContrastEffect::Render() {
    if (!IsOK()) return;
    copyToWorkBitMapIfNecessary();
    const int a = setup.highFromSlot ? com->parameter(setup.highSlot) >> 1 : setup.highValue;
    const int b = setup.lowFromSlot ? com->parameter(setup.lowSlot) >> 1 : setup.lowValue;
    // Mid defaults to 64, or takes a percentage of 127, so 50 percent gives 63.
    const int c = setup.midFromSlot ? com->parameter(setup.midSlot) >> 1
                  : setup.midFromPercent ? setup.midPercent * 127 / 100
                                         : 64;
    const bool deep = dstBitMap->bitsPerPixel == 32;
    // The scale maps 127 to the top index of the table in use: 255 for the byte curve, 765 for the
    // 32-bit luminance sum, and 744 for 16-bit, where 5-bit channels shifted up to 248 sum to 248
    // + 248 + 124 + 124.
    const float scale = setup.perChannel && !setup.luminance ? 255.0f / 127.0f : deep ? 765.0f / 127.0f : 744.0f / 127.0f;
    int high = static_cast<int>(a * scale), low = static_cast<int>(b * scale);
    // Crossed points meet at their average, so high 200 and low 300 both become 250 and transfer
    // gives a hard threshold.
    if (high < low) high = low = (high + low) / 2;
    // c weights low: with low 0, high 765 and c 64, mid is 63 * 765 / 127 = 379.
    const int mid = (c * low + (127 - c) * high) / 127;
    // Tables are rebuilt only when a point moved, which keeps the 65536-entry rebuild off
    // unchanged frames.
    if (high != currentHigh || low != currentLow || mid != currentMid) {
        currentHigh = high, currentLow = low, currentMid = mid;
        ComputeTables();
    }
    const int width = walkWidth(), height = walkHeight();
    if (deep) {
        const uint32_t flip = setup.invert ? 0xFFFFFFFFu : 0u;
        for (int y = 0; y < height; ++y) {
            const uint32_t* in = reinterpret_cast<const uint32_t*>(rowOf(srcBitMap, y));
            uint32_t* out = reinterpret_cast<uint32_t*>(rowOf(dstBitMap, y));
            if (setup.luminance)
                lumaRow(in, out, width, lumaDeltaTable, flip);
            else if (setup.perChannel && channelTable)
                curveRow32(in, out, width, channelTable, flip);
        }
    } else if (dstBitMap->bitsPerPixel == 16 && pixelTable) {
        const uint16_t flip = setup.invert ? 0xFFFF : 0;
        for (int y = 0; y < height; ++y)
            pixelRow(reinterpret_cast<const uint16_t*>(rowOf(srcBitMap, y)), reinterpret_cast<uint16_t*>(rowOf(dstBitMap, y)),
                     width, pixelTable, flip);
    }
}
