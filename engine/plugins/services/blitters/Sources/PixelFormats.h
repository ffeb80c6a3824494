#ifndef RASTRIX_PIXELFORMATS_H
#define RASTRIX_PIXELFORMATS_H

// Channel access for the pixel layouts the blit loops work in. The loops are
// written once over these traits; channels are 8 bits for 888 and 5 bits for
// the two 16-bit layouts (565 green is taken as its top five bits).

#include <cstdint>

struct Format888 {
    using Pixel = uint32_t;
    // Pixels are read through this type: rows need not be aligned and the
    // buffers are plain bytes to the compiler.
    typedef uint32_t __attribute__((aligned(1), may_alias)) Storage;
    static constexpr int kChannelMax = 255;
    static constexpr int kMulShift = 8;

    static int r(Pixel p) { return static_cast<int>((p >> 16) & 0xFF); }
    static int g(Pixel p) { return static_cast<int>((p >> 8) & 0xFF); }
    static int b(Pixel p) { return static_cast<int>(p & 0xFF); }
    static Pixel pack(int r, int g, int b) {
        return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    }
    // Top seven bits of each channel: 21 bits into the 32-bit key tables, of
    // a pixel or of a vector of pixels.
    template <class P>
    static P keyIndex(P p) {
        return ((p >> 3) & 0x1FC000) | ((p >> 2) & 0x3F80) | ((p >> 1) & 0x7F);
    }
    // The same 21 bits ordered in blocks: the top four of each channel's
    // seven bits pick a block of 8 x 8 x 8 colours, the low three the entry
    // in it, so that near colours share cache lines.
    template <class P>
    static P blockedKeyIndex(P p) {
        return ((p >> 3) & 0x1E0000) | ((p << 1) & 0x1E000) | ((p << 5) & 0x1E00) | ((p >> 11) & 0x1C0) |
               ((p >> 6) & 0x38) | ((p >> 1) & 0x7);
    }
    static constexpr bool kWideKey = true;
    // A keyed source takes part without its alpha byte.
    static Pixel keyedSource(Pixel p) { return p & 0xFFFFFF; }
    static int mulPartial(int s, int d, int a) { return ((((s * d) >> 8) * a) + d * (255 - a)) >> 8; }
};

struct Format555 {
    using Pixel = uint16_t;
    typedef uint16_t __attribute__((aligned(1), may_alias)) Storage;
    static constexpr int kChannelMax = 31;
    static constexpr int kMulShift = 5;

    static int r(Pixel p) { return (p >> 10) & 31; }
    static int g(Pixel p) { return (p >> 5) & 31; }
    static int b(Pixel p) { return p & 31; }
    static Pixel pack(int r, int g, int b) { return static_cast<Pixel>((r << 10) | (g << 5) | b); }
    // The table has 32768 entries: bit 15 is not a colour bit.
    static uint32_t keyIndex(Pixel p) { return p & 0x7FFFu; }
    static constexpr bool kWideKey = false;
    static Pixel keyedSource(Pixel p) { return p; }
    static int mulPartial(int s, int d, int a) { return (((s * a * d) >> 5) + d * (255 - a)) >> 8; }
};

struct Format565 {
    using Pixel = uint16_t;
    typedef uint16_t __attribute__((aligned(1), may_alias)) Storage;
    static constexpr int kChannelMax = 31;
    static constexpr int kMulShift = 5;

    static int r(Pixel p) { return (p >> 11) & 31; }
    static int g(Pixel p) { return (p >> 6) & 31; }
    static int b(Pixel p) { return p & 31; }
    static Pixel pack(int r, int g, int b) { return static_cast<Pixel>((r << 11) | (g << 6) | b); }
    static uint32_t keyIndex(Pixel p) { return ((p >> 1) & 0x7FE0u) | (p & 0x1Fu); }
    static constexpr bool kWideKey = false;
    static Pixel keyedSource(Pixel p) { return p; }
    static int mulPartial(int s, int d, int a) { return (((s * a * d) >> 5) + d * (255 - a)) >> 8; }
};

// Brightness used by MIN and MAX: about twice 0.5 R + 0.75 G + 0.25 B.
template <class F>
inline int brightness(typename F::Pixel p) {
    return F::r(p) + F::g(p) + (F::g(p) >> 1) + (F::b(p) >> 1);
}

#endif
