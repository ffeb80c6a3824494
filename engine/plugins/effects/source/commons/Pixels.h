#pragma once

// Pixel layouts and row access shared by the effects' pixel loops. A loop is
// written once over a layout type and instantiated per pixel format.

#include <cstddef>
#include <cstdint>

#include "bitmap.h"

// Pixel loops are built for AVX-512, AVX2 and the baseline processor, and the one
// the processor runs is picked when the library loads. The tables they read
// are restrict-qualified so that the compiler may widen their lookups; input
// and output may be the same picture. A build whose compiler cannot clone
// templates (clang, for the fuzz build) defines it empty.
#ifndef FX_PIXEL_LOOP
#define FX_PIXEL_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif

enum PixelFormatCode : int32_t { kFormat555 = 1, kFormat565 = 2, kFormat32 = 3 };

inline uint8_t* rowOf(CBitMap* b, int y) {
    return static_cast<uint8_t*>(b->data) + static_cast<ptrdiff_t>(y) * b->rowBytes;
}
inline const uint8_t* rowOf(const CBitMap* b, int y) {
    return static_cast<const uint8_t*>(b->data) + static_cast<ptrdiff_t>(y) * b->rowBytes;
}

// Bytes per pixel of a bitmap whose depth an effect can walk; 0 otherwise.
inline int pixelBytes(const CBitMap* b) {
    return b && (b->bitsPerPixel == 8 || b->bitsPerPixel == 16 || b->bitsPerPixel == 32) ? b->bitsPerPixel / 8 : 0;
}

// A bitmap whose every row holds its width in pixels: safe to walk whole.
inline bool walkable(const CBitMap* b) {
    if (!b || !b->data || pixelBytes(b) == 0) return false;
    const int w = bitmapWidth(*b), h = bitmapHeight(*b);
    return w > 0 && h > 0 && b->rowBytes >= w * pixelBytes(b);
}

// 32-bit pixels: blue, green, red, fourth byte in memory order.
struct Rgb32 {
    using Pixel = uint32_t;
    static constexpr int kBits = 8;
    static int red(Pixel p) { return (p >> 16) & 0xFF; }
    static int green(Pixel p) { return (p >> 8) & 0xFF; }
    static int blue(Pixel p) { return p & 0xFF; }
    static Pixel pack(int r, int g, int b) {
        return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    }
};

// 16-bit 555: blue 0..4, green 5..9, red 10..14; bit 15 carries no colour.
struct Rgb555 {
    using Pixel = uint16_t;
    static constexpr int kBits = 5;
    static int red(Pixel p) { return (p >> 10) & 31; }
    static int green(Pixel p) { return (p >> 5) & 31; }
    static int blue(Pixel p) { return p & 31; }
    static Pixel pack(int r, int g, int b) { return static_cast<Pixel>((r << 10) | (g << 5) | b); }
};

// 16-bit 565 read as three five-bit fields: green keeps its top five bits and
// its lowest bit (bit 5) is written as 0.
struct Rgb565 {
    using Pixel = uint16_t;
    static constexpr int kBits = 5;
    static int red(Pixel p) { return (p >> 11) & 31; }
    static int green(Pixel p) { return (p >> 6) & 31; }
    static int blue(Pixel p) { return p & 31; }
    static Pixel pack(int r, int g, int b) { return static_cast<Pixel>((r << 11) | (g << 6) | b); }
};

template <typename T>
inline T clampTo(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
