/*
 * Runs the two hue modes by folding an RGB-to-HSV lookup, a 32-entry curve and an HSV-to-RGB
 * lookup into one per-frame table indexed by the pixel. HSVEffects takes the strength and builds
 * the curve in toneTable16. It then fetches the tables for the picture's depth and format, fills
 * foldedTable and maps the pixels. Mode 6 sets both hue and value from the curved value, while the
 * other mode curves only the hue. Missing tables, a failed allocation or too weak a strength copy
 * the picture instead.
 */
#include "Pixels.h"
#include "color_conversion_services/color_conversion.h"
#include "tintara.h"

namespace {

// Index of the 5-bit RGB-to-HSV table for a pixel of each layout.
struct HsvIndex32 {
    using Pixel = uint32_t;
    // Keeps the top five bits of each 8-bit channel, so 0xFFFFFF gives 0x7FFF.
    static uint32_t of(Pixel p) { return ((p >> 9) & 0x7C00) | ((p >> 6) & 0x3E0) | ((p >> 3) & 0x1F); }
};
struct HsvIndex555 {
    using Pixel = uint16_t;
    static uint32_t of(Pixel p) { return p & 0x7FFF; }
};
struct HsvIndex565 {
    using Pixel = uint16_t;
    // 565 indexes the full 16 bits, hence the 65536-entry table.
    static uint32_t of(Pixel p) { return p; }
};

// The two table reads of a pixel folded into one table for the frame: entry
// i is the colour the HSV tables give for RGB index i after the curve.
template <bool ValueToHue>
void foldTables(uint32_t* folded, uint32_t count, const uint32_t* toHsv, const uint32_t* toRgb, const uint8_t* curve) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t code = toHsv[i];
        // Codes hold hue in bits 10..14, saturation in bits 5..9 and value in bits 0..4.
        const uint32_t h = (code >> 10) & 31, s = (code >> 5) & 31, v = code & 31;
        const uint32_t next = ValueToHue ? (uint32_t(curve[v]) << 10) | (uint32_t(curve[s]) << 5) | curve[v]
                                         : (uint32_t(curve[h]) << 10) | (s << 5) | v;
        folded[i] = toRgb[next];
    }
}

template <typename Index>
FX_PIXEL_LOOP void foldedRow(const typename Index::Pixel* in, typename Index::Pixel* out, int width,
                             const uint32_t* __restrict folded) {
    for (int x = 0; x < width; ++x) out[x] = static_cast<typename Index::Pixel>(folded[Index::of(in[x])]);
}

template <typename Index>
void mapFolded(CBitMap* source, CBitMap* destination, int width, int height, const uint32_t* folded) {
    using Pixel = typename Index::Pixel;
    for (int y = 0; y < height; ++y)
        foldedRow<Index>(reinterpret_cast<const Pixel*>(rowOf(source, y)), reinterpret_cast<Pixel*>(rowOf(destination, y)),
                         width, folded);
}

}  // namespace

int Tintara::HSVEffects() {
    copyToWorkBitMapIfNecessary();
    int i;
    if (filterDatas.useParameter)
        parameterStrength(i);
    else
        i = filterDatas.fixedIntensity * 127 / 100;
    const bool valueToHue = filterDatas.filterMode == 6;
    if (valueToHue) {
        // Strength 64 gives step 15 and offset 6, so curve values move in steps of 15: 0 stays 0,
        // 9 becomes 15, and everything above 25 becomes 31.
        int step = static_cast<int>(static_cast<float>(i - 1) * 32.0f / 127.0f);
        if (step < 1) step = 1;
        const int offset = step < 3 ? 0 : step / 2 - 1;
        for (int k = 0; k < 32; ++k)
            toneTable16[k] = static_cast<uint8_t>(k > 31 - offset ? 31 : (k + offset) - (k + offset) % step);
    } else {
        const int n = (5 * i) / 127;
        // A strength below 26 gives n 0 and a plain copy; 127 gives n 5, and the curve then sends
        // values up to 15 to 0 and the rest to 31.
        if (n <= 0) {
            copyBlit();
            return 0;
        }
        const int s = 1 << clampTo(n, 1, 5);
        const int h = s / 2;
        for (int k = 0; k < 32; ++k)
            toneTable16[k] = static_cast<uint8_t>(k > 32 - h ? 31 : (k + h - 1) - (k + h - 1) % (s - 1));
    }
    const bool deep = dstBitMap->bitsPerPixel == 32;
    // 32-bit and 555 pictures share the 15-bit kind 3; 565 uses kind 5, and 32-bit output takes
    // reverse kind 33.
    const char hsvKind = deep || pixelFormat == kFormat555 ? 3 : 5;
    const uint32_t* toHsv = initRGB_HSV_table(hsvKind);
    const uint32_t* toRgb = initHSV_RGB_table(deep ? 33 : hsvKind);
    hsvTable = toHsv;
    if (!toHsv || !toRgb) {
        // Without its tables the pass shows the picture as it is.
        copyBlit();
        return 0;
    }
    const uint32_t count = hsvKind == 5 ? 65536 : 32768;
    // Sized for the larger count, so it serves either kind and is reused every frame.
    if (!foldedTable) foldedTable = fxAllocArray<uint32_t>(65536);
    if (!foldedTable) {
        copyBlit();
        return 0;
    }
    if (valueToHue)
        foldTables<true>(foldedTable, count, toHsv, toRgb, toneTable16);
    else
        foldTables<false>(foldedTable, count, toHsv, toRgb, toneTable16);
    const int width = walkWidth(), height = walkHeight();
    // Other mixes of depth and format leave the destination unwritten.
    if (deep && pixelFormat == kFormat32)
        mapFolded<HsvIndex32>(srcBitMap, dstBitMap, width, height, foldedTable);
    else if (!deep && dstBitMap->bitsPerPixel == 16 && pixelFormat == kFormat555)
        mapFolded<HsvIndex555>(srcBitMap, dstBitMap, width, height, foldedTable);
    else if (!deep && dstBitMap->bitsPerPixel == 16 && pixelFormat == kFormat565)
        mapFolded<HsvIndex565>(srcBitMap, dstBitMap, width, height, foldedTable);
    return 0;
}
