/*
 * Converts between HSV and RGB in fixed point and builds lookup tables from that. Each table is
 * built once per kind into a slot array and handed back on later requests; the general set uses
 * this file's two arrays and the ASCII art set its own. The free functions null each slot after
 * freeing it, and a static object frees both sets when the library unloads.
 */
#include "color_conversion.h"

#include "FxMemory.h"
#include "ascii_art/ascii_art_color_conversion_services.h"

namespace {

uint32_t* HSV_RGB_table[kConversionSlots];
uint32_t* RGB_HSV_table[kConversionSlots];

// Gives the HSV-to-RGB layout of a general kind, or false for a kind without one, which makes
// initHSV_RGB_table return null.
bool generalHsvToRgb(int kind, HsvToRgbKind& layout) {
    switch (kind) {
    case 0: layout = {8, 5, 5, 5}; return true;
    case 1: layout = {7, 5, 5, 5}; return true;
    case 2: layout = {6, 5, 5, 5}; return true;
    case 3: layout = {5, 5, 5, 5}; return true;
    case 5: layout = {5, 5, 6, 5}; return true;
    case 11: layout = {7, 6, 6, 6}; return true;
    case 12: layout = {6, 6, 6, 6}; return true;
    case 13: layout = {5, 6, 6, 6}; return true;
    case 31: layout = {7, 8, 8, 8}; return true;
    case 32: layout = {6, 8, 8, 8}; return true;
    case 33: layout = {5, 8, 8, 8}; return true;
    default: return false;
    }
}

bool generalRgbToHsv(int kind, RgbToHsvKind& layout) {
    switch (kind) {
    case 0: layout = {5, 5, 5, 8}; return true;
    case 1: layout = {5, 5, 5, 7}; return true;
    case 2: layout = {5, 5, 5, 6}; return true;
    case 3: layout = {5, 5, 5, 5}; return true;
    case 5: layout = {5, 6, 5, 5}; return true;
    case 11: layout = {6, 6, 6, 7}; return true;
    case 12: layout = {6, 6, 6, 6}; return true;
    case 13: layout = {6, 6, 6, 5}; return true;
    case 21: layout = {7, 7, 7, 7}; return true;
    case 22: layout = {7, 7, 7, 6}; return true;
    case 33: layout = {8, 8, 8, 5}; return true;
    default: return false;
    }
}

// Scales a channel on 0..256 to 'bits' bits: 256 with 5 bits gives 256 * 31 >> 8 = 31, and 128
// gives 15.
uint32_t packChannel(int c, int bits) { return static_cast<uint32_t>((c * ((1 << bits) - 1)) >> 8); }

}  // namespace

// v is the largest channel and s is (max - min) * 256 / max. Hue counts 256 per 60-degree sector,
// times 60, so a full turn is 92160; grey and black give s and h 0. Pure green (0, 255, 0) gives 0
// + 512 = 512, times 60 = 30720.
PRISMATICA_EXPORT void RGBtoHSV_fixed(int r, int g, int b, int* h, int* s, int* v) {
    int max = r, min = r;
    if (g > max) max = g;
    if (b > max) max = b;
    if (g < min) min = g;
    if (b < min) min = b;
    *v = max;
    if (max == 0 || max == min) {
        *s = 0;
        *h = 0;
        return;
    }
    const int delta = max - min;
    *s = (delta * 256) / max;
    int hue;
    if (max == r)
        hue = ((g - b) * 256) / delta;
    else if (max == g)
        hue = ((b - r) * 256) / delta + 512;
    else
        hue = ((r - g) * 256) / delta + 1024;
    hue *= 60;
    // A negative red-sector hue, with blue above green, wraps into the top of the circle.
    if (hue < 0) hue += 92160;
    *h = hue;
}

PRISMATICA_EXPORT void HSVtoRGB_fixed(int* r, int* g, int* b, int h, int s, int v) {
    if (s == 0) {
        *r = *g = *b = v;
        return;
    }
    const int hh = h / 60;
    const int sector = hh >> 8;
    const int f = hh & 255;
    const int p = ((256 - s) * v) >> 8;
    const int q = ((256 - ((f * s) >> 8)) * v) >> 8;
    const int t = ((256 - (((256 - f) * s) >> 8)) * v) >> 8;
    switch (sector) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    default: *r = v, *g = p, *b = q; break;
    }
}

// The index is hue, saturation and value of n bits each, hue highest; each entry packs red, green
// and blue with red highest. The slot is filled right after allocation, so the table is cached; a
// failed allocation leaves the slot empty.
uint32_t* buildHsvToRgbTable(uint32_t** slots, int kind, const HsvToRgbKind& layout) {
    if (slots[kind]) return slots[kind];
    const int n = layout.hsvBits;
    const uint32_t count = 1u << (3 * n);
    uint32_t* table = fxAllocArray<uint32_t>(count);
    if (!table) return nullptr;
    slots[kind] = table;
    const int last = (1 << n) - 1;
    const int gShift = layout.rgbBlue, rShift = layout.rgbBlue + layout.rgbGreen;
    for (int i = 0; i <= last; ++i) {
        // Hue steps from 0 to a full turn, and saturation and value from 0 to 256.
        const int hue = static_cast<int>(static_cast<int64_t>(i) * 92160 / last);
        for (int j = 0; j <= last; ++j) {
            const int sat = j * 256 / last;
            for (int k = 0; k <= last; ++k) {
                int r, g, b;
                HSVtoRGB_fixed(&r, &g, &b, hue, sat, k * 256 / last);
                table[(i << (2 * n)) | (j << n) | k] = (packChannel(r, layout.rgbRed) << rShift) |
                                                       (packChannel(g, layout.rgbGreen) << gShift) |
                                                       packChannel(b, layout.rgbBlue);
            }
        }
    }
    return table;
}

// The index is red, green and blue with red highest; each entry is hue, saturation and value in
// hsvBits bits each, hue highest.
uint32_t* buildRgbToHsvTable(uint32_t** slots, int kind, const RgbToHsvKind& layout) {
    if (slots[kind]) return slots[kind];
    const uint32_t count = 1u << (layout.red + layout.green + layout.blue);
    uint32_t* table = fxAllocArray<uint32_t>(count);
    if (!table) return nullptr;
    slots[kind] = table;
    const int m = layout.hsvBits;
    const int hsvMax = (1 << m) - 1;
    const int lastR = (1 << layout.red) - 1, lastG = (1 << layout.green) - 1, lastB = (1 << layout.blue) - 1;
    for (int i = 0; i <= lastR; ++i) {
        for (int j = 0; j <= lastG; ++j) {
            for (int k = 0; k <= lastB; ++k) {
                int h, s, v;
                RGBtoHSV_fixed(i * 256 / lastR, j * 256 / lastG, k * 256 / lastB, &h, &s, &v);
                // h / 360 brings hue to 0..255 per turn. With 7-bit fields, pure green gives 30720
                // / 360 = 85 and 85 * 127 >> 8 = 42; its saturation and value of 256 give 127.
                const uint32_t hq = static_cast<uint32_t>(((h / 360) * hsvMax) >> 8);
                const uint32_t sq = static_cast<uint32_t>((s * hsvMax) >> 8);
                const uint32_t vq = static_cast<uint32_t>((v * hsvMax) >> 8);
                table[(i << (layout.green + layout.blue)) | (j << layout.blue) | k] = (hq << (2 * m)) | (sq << m) | vq;
            }
        }
    }
    return table;
}

// Freeing each slot and setting it null lets a later request build the table again.
void freeTables(uint32_t** slots) {
    for (int i = 0; i < kConversionSlots; ++i) {
        fxFree(slots[i]);
        slots[i] = nullptr;
    }
}

// Kinds outside the slot range or without a general layout give null; the kind is also the slot
// index.
PRISMATICA_EXPORT uint32_t* initHSV_RGB_table(char kind) {
    HsvToRgbKind layout;
    if (kind < 0 || kind >= kConversionSlots || !generalHsvToRgb(kind, layout)) return nullptr;
    return buildHsvToRgbTable(HSV_RGB_table, kind, layout);
}

PRISMATICA_EXPORT uint32_t* initRGB_HSV_table(char kind) {
    RgbToHsvKind layout;
    if (kind < 0 || kind >= kConversionSlots || !generalRgbToHsv(kind, layout)) return nullptr;
    return buildRgbToHsvTable(RGB_HSV_table, kind, layout);
}

// Only sets the slots to null.
PRISMATICA_EXPORT void initColorConversionService() {
    for (int i = 0; i < kConversionSlots; ++i) HSV_RGB_table[i] = RGB_HSV_table[i] = nullptr;
}

PRISMATICA_EXPORT void freeColorsConversionService() {
    freeTables(HSV_RGB_table);
    freeTables(RGB_HSV_table);
}

namespace {

// The tables of both sets live as long as the library: they go with it.
struct ReleaseTablesAtUnload {
    ~ReleaseTablesAtUnload() {
        freeColorsConversionService();
        freeAsciiArtColorsConversionService();
    }
} gReleaseTablesAtUnload;

}  // namespace
