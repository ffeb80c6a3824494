/*
 * Converts whole bitmaps between pixel formats, either pixel for pixel or with nearest-neighbour
 * scaling, and converts single colours between RGB and HSV. The formats are RGB555, RGB565, 24-
 * and 32-bit RGB, 8-bit grey, 16-bit grey and packed YUY2 and UYVY. Each format is a reader that
 * unpacks a pixel into 8-bit Rgb channels or a writer that packs one, and templates pair a reader
 * with a writer into row loops. findConversion picks a Conversion holding those loops for the two
 * bitmaps. The entry points fill a convertor struct from the bitmaps, check with holds that both
 * cover the area, then run the loop; scaled loops step through the source in 16.16 fixed point.
 * Pairs that are not converted, or that fail a check, leave the destination untouched.
 */
#include "ColorConversion.h"

#include <cstring>

namespace {

// Channels of one pixel as ints, normally 0..255; a is filled only by the 32-bit reader and is 0
// otherwise.
struct Rgb {
    int r, g, b, a;
};

// Readers give 8-bit channels; 16-bit channels enter shifted up to 8 bits.
struct Read555 {
    static constexpr int kBytes = 2;
    // Loads the 16-bit word in the machine's byte order; bits 10..14 are red. Full white (31 in
    // each field) reads back as 248, not 255, because the low three bits stay zero.
    static Rgb read(const uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return {((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3, 0};
    }
};

struct Read565 {
    static constexpr int kBytes = 2;
    static Rgb read(const uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        // Green has six bits, so it shifts up by only two: field 63 gives 252.
        return {((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3, 0};
    }
};

// For grey levels RGB565 green counts with its top five bits only.
struct Read565Grey {
    static constexpr int kBytes = 2;
    static Rgb read(const uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        // Bits 6..10 skip green's lowest bit, so all three channels have five bits and equal
        // weight in the grey average of WriteL8.
        return {((v >> 11) & 31) << 3, ((v >> 6) & 31) << 3, (v & 31) << 3, 0};
    }
};

struct Read32 {
    static constexpr int kBytes = 4;
    // Memory order is blue, green, red, alpha.
    static Rgb read(const uint8_t* p) { return {p[2], p[1], p[0], p[3]}; }
};

struct Read24 {
    static constexpr int kBytes = 3;
    // Same byte order as the 32-bit reader without the fourth byte; alpha reads as 0.
    static Rgb read(const uint8_t* p) { return {p[2], p[1], p[0], 0}; }
};

struct ReadL8 {
    static constexpr int kBytes = 1;
    static Rgb read(const uint8_t* p) { return {p[0], p[0], p[0], 0}; }
};

// Keeps only the low 16 bits of v and stores them in the machine's byte order.
inline void store16(uint8_t* p, uint32_t v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}

struct Write555 {
    static constexpr int kBytes = 2;
    // Each channel drops its low three bits; bit 15 is never set, since red's field tops out at 31
    // << 10.
    static void write(uint8_t* p, const Rgb& c) { store16(p, ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3)); }
};

struct Write565 {
    static constexpr int kBytes = 2;
    // Example: white (255, 255, 255) packs to 31 << 11 | 63 << 5 | 31, which is 0xFFFF.
    static void write(uint8_t* p, const Rgb& c) { store16(p, ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }
};

// Decoded video fills RGB565 with five green bits, bit 5 clear.
struct Write565Video {
    static constexpr int kBytes = 2;
    static void write(uint8_t* p, const Rgb& c) { store16(p, ((c.r >> 3) << 11) | ((c.g >> 3) << 6) | (c.b >> 3)); }
};

struct Write32 {
    static constexpr int kBytes = 4;
    static void write(uint8_t* p, const Rgb& c) {
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        // The fourth byte is written as 0 whatever c.a holds.
        p[3] = 0;
    }
};

struct Write24 {
    static constexpr int kBytes = 3;
    static void write(uint8_t* p, const Rgb& c) {
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
    }
};

struct WriteL8 {
    static constexpr int kBytes = 1;
    // The integer mean truncates: (10 + 20 + 31) / 3 gives 20.
    static void write(uint8_t* p, const Rgb& c) { p[0] = static_cast<uint8_t>((c.r + c.g + c.b) / 3); }
};

struct WriteAL16 {
    static constexpr int kBytes = 2;
    // Multiplying by 257 repeats the byte in both halves of the word: 255 gives 0xFFFF and 128
    // gives 0x8080. Only red is read, which is the grey level when the reader is ReadL8.
    static void write(uint8_t* p, const Rgb& c) { store16(p, static_cast<uint32_t>(c.r) * 257); }
};

// Byte positions of the samples in a 4-byte pixel pair. Both layouts hold the
// first pixel's luma and the U sample in the pair's first two bytes.
struct LayoutYUY2 {
    static constexpr int Y0 = 0, U = 1, Y1 = 2, V = 3;
};
struct LayoutUYVY {
    static constexpr int U = 0, Y0 = 1, V = 2, Y1 = 3;
};

// BT.601 studio-range transform in 8.8 fixed point, rounded by the + 128. White gives (220 * 255 +
// 128) >> 8 = 219, plus 16 is 235; black gives 16. Any grey gets chroma 128, since each chroma row
// of weights sums to zero.
int lumaOf(const Rgb& c) { return ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16; }
int chromaUOf(const Rgb& c) { return ((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128; }
int chromaVOf(const Rgb& c) { return ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128; }

// BT.601 studio range back to RGB, 8.8 fixed point. The luma gain is rounded
// up from 298.08 so that studio white (235) still reaches 255.
constexpr int kY = 299, kRV = 409, kGU = 100, kGV = 208, kBU = 516;

// Clamps an 8.8 sum to a byte: negative sums give 0 and sums above 0xFFFF give 255.
int channelOf(int sum) { return sum < 0 ? 0 : sum > 0xFFFF ? 255 : sum >> 8; }

Rgb rgbOf(int y, int u, int v) {
    // Example: studio white, y = 235 with u = v = 128, gives yy = 299 * 219 = 65481 for all three
    // channels, and 65481 >> 8 is 255.
    const int yy = kY * (y - 16);
    return {channelOf(yy + kRV * (v - 128)), channelOf(yy - kGU * (u - 128) - kGV * (v - 128)),
            channelOf(yy + kBU * (u - 128)), 0};
}

// Rows and width are taken from the source bounds; both bitmaps are walked from their first byte
// with their own row strides.
struct SameSizeColorConvertor {
    const uint8_t* src;
    int64_t srcRowBytes;
    uint8_t* dst;
    int64_t dstRowBytes;
    int64_t rows;
    int64_t width;
};

// Positions and steps are 16.16 fixed point, their integer part being a source column or row.
// yPosition starts at 0 and is advanced by each row fetch. srcRows and srcWidth are read by the
// doubling and scaled YUV loops.
struct ScalledColorConvertor {
    const uint8_t* src;
    int64_t srcRowBytes;
    uint8_t* dst;
    int64_t dstRowBytes;
    int64_t dstRows;
    int64_t dstWidth;
    int64_t srcRows;
    int64_t srcWidth;
    int64_t yStep;
    int64_t yPosition;
    int64_t xStep;
};

// Returns the source row under yPosition and advances it by yStep, so rows must be fetched in
// order, one per destination row.
template <class R>
const uint8_t* scaledSourceRow(ScalledColorConvertor& c) {
    const uint8_t* row = c.src + (c.yPosition >> 16) * c.srcRowBytes;
    c.yPosition += c.yStep;
    return row;
}

// Drops the fraction of x: x = 0x18000 (1.5) reads column 1.
template <class R>
const uint8_t* sampleAt(const uint8_t* row, int64_t x) {
    return row + (x >> 16) * R::kBytes;
}

// Pixel to pixel. Every pixel of the row is converted, an odd last one too.
template <class R, class W>
void convertPixels(SameSizeColorConvertor& c) {
    for (int64_t y = 0; y < c.rows; ++y) {
        const uint8_t* s = c.src + y * c.srcRowBytes;
        uint8_t* d = c.dst + y * c.dstRowBytes;
        for (int64_t x = 0; x < c.width; ++x) W::write(d + x * W::kBytes, R::read(s + x * R::kBytes));
    }
}

template <class R, class W>
void convertPixelsScaled(ScalledColorConvertor& c) {
    // Nearest neighbour: destination column j reads source column floor(j * xStep / 65536). With
    // 640 source columns and 320 destination ones xStep is 2.0, so j reads column 2j.
    for (int64_t y = 0; y < c.dstRows; ++y) {
        const uint8_t* s = scaledSourceRow<R>(c);
        uint8_t* d = c.dst + y * c.dstRowBytes;
        int64_t x = 0;
        for (int64_t j = 0; j < c.dstWidth; ++j, x += c.xStep) W::write(d + j * W::kBytes, R::read(sampleAt<R>(s, x)));
    }
}

// RGB to a packed YUV pair: luma of each pixel, chroma of the first. An odd
// last pixel gets its own luma and U (the first two bytes of a pair).
template <class L>
void writeYuvPair(uint8_t* d, const Rgb& p0, const Rgb& p1) {
    d[L::Y0] = static_cast<uint8_t>(lumaOf(p0));
    d[L::U] = static_cast<uint8_t>(chromaUOf(p0));
    d[L::Y1] = static_cast<uint8_t>(lumaOf(p1));
    d[L::V] = static_cast<uint8_t>(chromaVOf(p0));
}

template <class L>
void writeYuvHalf(uint8_t* d, const Rgb& p0) {
    d[L::Y0] = static_cast<uint8_t>(lumaOf(p0));
    d[L::U] = static_cast<uint8_t>(chromaUOf(p0));
}

template <class R, class L>
void convertToYuv(SameSizeColorConvertor& c) {
    for (int64_t y = 0; y < c.rows; ++y) {
        const uint8_t* s = c.src + y * c.srcRowBytes;
        uint8_t* d = c.dst + y * c.dstRowBytes;
        int64_t x = 0;
        // Each pair of pixels fills 4 destination bytes, so a pixel's offset is x * 2 bytes in
        // either layout. A width of 5 gives pairs at 0 and 2 and a half pair at 4.
        for (; x + 1 < c.width; x += 2)
            writeYuvPair<L>(d + x * 2, R::read(s + x * R::kBytes), R::read(s + (x + 1) * R::kBytes));
        if (x < c.width) writeYuvHalf<L>(d + x * 2, R::read(s + x * R::kBytes));
    }
}

template <class R, class L>
void convertToYuvScaled(ScalledColorConvertor& c) {
    const int64_t step = c.xStep;
    for (int64_t y = 0; y < c.dstRows; ++y) {
        const uint8_t* s = scaledSourceRow<R>(c);
        uint8_t* d = c.dst + y * c.dstRowBytes;
        int64_t x = 0;
        int64_t j = 0;
        // The source position advances two steps per pair, and the pair's second pixel is sampled
        // one step on. Both stay inside the row, since j + 1 < dstWidth.
        for (; j + 1 < c.dstWidth; j += 2, x += 2 * step)
            writeYuvPair<L>(d + j * 2, R::read(sampleAt<R>(s, x)), R::read(sampleAt<R>(s, x + step)));
        if (j < c.dstWidth) writeYuvHalf<L>(d + j * 2, R::read(sampleAt<R>(s, x)));
    }
}

// Packed YUV to RGB. An odd last pixel has only its luma and U in the row;
// it borrows V from the pair before it (neutral when there is none).
template <class L, class W>
void convertFromYuv(SameSizeColorConvertor& c) {
    for (int64_t y = 0; y < c.rows; ++y) {
        const uint8_t* s = c.src + y * c.srcRowBytes;
        uint8_t* d = c.dst + y * c.dstRowBytes;
        int64_t x = 0;
        for (; x + 1 < c.width; x += 2) {
            const uint8_t* p = s + x * 2;
            // Both pixels of the pair share its U and V and differ only in luma.
            W::write(d + x * W::kBytes, rgbOf(p[L::Y0], p[L::U], p[L::V]));
            W::write(d + (x + 1) * W::kBytes, rgbOf(p[L::Y1], p[L::U], p[L::V]));
        }
        if (x < c.width) {
            const uint8_t* p = s + x * 2;
            // L::V - 4 reaches the V byte of the previous pair, four bytes back: for YUY2 V is
            // byte 3, so p[-1]; for UYVY it is byte 2, so p[-2]. A one-pixel row has no earlier
            // pair and uses neutral 128.
            const int v = x >= 2 ? p[L::V - 4] : 128;
            W::write(d + x * W::kBytes, rgbOf(p[L::Y0], p[L::U], v));
        }
    }
}

// Scaled packed YUV: each destination pixel takes the pair holding its source
// column, with the pair's second luma sample.
template <class L, class W>
void convertFromYuvScaled(ScalledColorConvertor& c) {
    for (int64_t y = 0; y < c.dstRows; ++y) {
        const uint8_t* s = c.src + (c.yPosition >> 16) * c.srcRowBytes;
        c.yPosition += c.yStep;
        uint8_t* d = c.dst + y * c.dstRowBytes;
        int64_t x = 0;
        for (int64_t j = 0; j < c.dstWidth; ++j, x += c.xStep) {
            // Source column to pair: column 5 lies in pair 2, which starts at byte 8. The pair's
            // second luma is used even for an even column.
            const int64_t pair = (x >> 16) >> 1;
            const uint8_t* p = s + pair * 4;
            // A pair is complete when its second pixel exists: with srcWidth 5, pair 2 (column 4)
            // fails the test.
            if (2 * pair + 1 < c.srcWidth) {
                W::write(d + j * W::kBytes, rgbOf(p[L::Y1], p[L::U], p[L::V]));
            } else {
                // The last pair of an odd row is incomplete.
                const int v = pair > 0 ? p[L::V - 4] : 128;
                W::write(d + j * W::kBytes, rgbOf(p[L::Y0], p[L::U], v));
            }
        }
    }
}

// Doubling: every source row becomes a row of twice its width, each source
// pixel followed by its mean with the next one; the last pixel is repeated.
template <class R>
void convertDoubling(ScalledColorConvertor& c) {
    // Uses the source size only: the destination gets srcRows rows of 2 * srcWidth pixels, 8 bytes
    // per source pixel, and xStep and yStep are not read.
    for (int64_t y = 0; y < c.srcRows; ++y) {
        const uint8_t* s = c.src + y * c.srcRowBytes;
        uint8_t* d = c.dst + y * c.dstRowBytes;
        for (int64_t x = 0; x < c.srcWidth; ++x) {
            const Rgb p = R::read(s + x * R::kBytes);
            // The source pixel is copied with its own alpha (0 from 24-bit sources), while the
            // in-between pixel gets alpha 0 through Write32.
            const uint8_t first[4] = {static_cast<uint8_t>(p.b), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.r),
                                      static_cast<uint8_t>(p.a)};
            std::memcpy(d + x * 8, first, 4);
            if (x + 1 < c.srcWidth) {
                const Rgb n = R::read(s + (x + 1) * R::kBytes);
                // The per-channel mean rounds down: 10 and 21 give 15.
                Write32::write(d + x * 8 + 4, {(p.r + n.r) >> 1, (p.g + n.g) >> 1, (p.b + n.b) >> 1, 0});
            } else {
                std::memcpy(d + x * 8 + 4, first, 4);
            }
        }
    }
}

// Either loop pointer may be null when that path is not offered. srcBytes and dstBytes feed holds,
// and doubling makes the scaled entry check for a destination twice the source width rather than
// the destination's own size.
struct Conversion {
    void (*same)(SameSizeColorConvertor&);
    void (*scaled)(ScalledColorConvertor&);
    int srcBytes;  // bytes per source pixel
    int dstBytes;  // bytes per destination pixel
    bool doubling;
};

template <class R, class W>
constexpr Conversion pixelConversion() {
    return {&convertPixels<R, W>, &convertPixelsScaled<R, W>, R::kBytes, W::kBytes, false};
}
template <class R, class L>
constexpr Conversion toYuv() {
    // Packed YUV destinations count 2 bytes per pixel.
    return {&convertToYuv<R, L>, &convertToYuvScaled<R, L>, R::kBytes, 2, false};
}
template <class L, class W>
constexpr Conversion fromYuv(bool scaledToo) {
    // With scaledToo false the scaled loop is null, so that pair converts only at equal sizes.
    return {&convertFromYuv<L, W>, scaledToo ? &convertFromYuvScaled<L, W> : nullptr, 2, W::kBytes, false};
}
template <class R>
constexpr Conversion doubling() {
    // No same-size loop: doubling runs only through the scaled entry.
    return {nullptr, &convertDoubling<R>, R::kBytes, 4, true};
}

// The conversion for a pair of bitmaps, or null when the pair is not converted.
const Conversion* findConversion(const CBitMap& src, const CBitMap& dst, bool scaled) {
    // The tables are constexpr statics, so the returned pointers stay valid for the whole program.
    static constexpr Conversion k555to565 = pixelConversion<Read555, Write565>();
    static constexpr Conversion k555to32 = pixelConversion<Read555, Write32>();
    static constexpr Conversion k555to24 = pixelConversion<Read555, Write24>();
    static constexpr Conversion k555toL8 = pixelConversion<Read555, WriteL8>();
    static constexpr Conversion k555toYUY2 = toYuv<Read555, LayoutYUY2>();
    static constexpr Conversion k565to555 = pixelConversion<Read565, Write555>();
    static constexpr Conversion k565to32 = pixelConversion<Read565, Write32>();
    static constexpr Conversion k565to24 = pixelConversion<Read565, Write24>();
    static constexpr Conversion k565toL8 = pixelConversion<Read565Grey, WriteL8>();
    static constexpr Conversion k565toYUY2 = toYuv<Read565, LayoutYUY2>();
    static constexpr Conversion k32to555 = pixelConversion<Read32, Write555>();
    static constexpr Conversion k32to565 = pixelConversion<Read32, Write565>();
    static constexpr Conversion k32to24 = pixelConversion<Read32, Write24>();
    static constexpr Conversion k32toL8 = pixelConversion<Read32, WriteL8>();
    static constexpr Conversion k32toYUY2 = toYuv<Read32, LayoutYUY2>();
    static constexpr Conversion k32toUYVY = toYuv<Read32, LayoutUYVY>();
    static constexpr Conversion k32to32 = doubling<Read32>();
    static constexpr Conversion k24to555 = pixelConversion<Read24, Write555>();
    static constexpr Conversion k24to565 = pixelConversion<Read24, Write565>();
    static constexpr Conversion k24to32 = pixelConversion<Read24, Write32>();
    static constexpr Conversion k24to32Doubling = doubling<Read24>();
    static constexpr Conversion kYUY2to555 = fromYuv<LayoutYUY2, Write555>(false);
    static constexpr Conversion kYUY2to565 = fromYuv<LayoutYUY2, Write565Video>(false);
    static constexpr Conversion kYUY2to32 = fromYuv<LayoutYUY2, Write32>(false);
    static constexpr Conversion kUYVYto555 = fromYuv<LayoutUYVY, Write555>(true);
    static constexpr Conversion kUYVYto565 = fromYuv<LayoutUYVY, Write565Video>(true);
    static constexpr Conversion kUYVYto32 = fromYuv<LayoutUYVY, Write32>(true);
    static constexpr Conversion kL8toAL16 = pixelConversion<ReadL8, WriteAL16>();

    // An 8-bit destination counts as grey whatever its pixelFormat, and serves where no format
    // case matches.
    const bool dstGrey = dst.bitsPerPixel == 8;
    // An 8-bit source is judged by depth alone: it converts only into a 16-bit destination,
    // through WriteAL16.
    if (src.bitsPerPixel == 8) return dst.bitsPerPixel == 16 ? &kL8toAL16 : nullptr;
    switch (src.pixelFormat) {
    case BLIT_FORMAT_RGB555:
        switch (dst.pixelFormat) {
        case BLIT_FORMAT_RGB565: return &k555to565;
        case BLIT_FORMAT_RGB32: return &k555to32;
        case BLIT_FORMAT_RGB24: return &k555to24;
        case BLIT_FORMAT_YUY2: return &k555toYUY2;
        default: return dstGrey ? &k555toL8 : nullptr;
        }
    case BLIT_FORMAT_RGB565:
        switch (dst.pixelFormat) {
        case BLIT_FORMAT_RGB555: return &k565to555;
        case BLIT_FORMAT_RGB32: return &k565to32;
        case BLIT_FORMAT_RGB24: return &k565to24;
        case BLIT_FORMAT_YUY2: return &k565toYUY2;
        default: return dstGrey ? &k565toL8 : nullptr;
        }
    case BLIT_FORMAT_RGB32:
        switch (dst.pixelFormat) {
        case BLIT_FORMAT_RGB555: return &k32to555;
        case BLIT_FORMAT_RGB565: return &k32to565;
        case BLIT_FORMAT_RGB24: return &k32to24;
        case BLIT_FORMAT_YUY2: return &k32toYUY2;
        case BLIT_FORMAT_UYVY: return &k32toUYVY;
        // At equal sizes a 32-bit to 32-bit pair converts only into an 8-bit destination; at other
        // sizes it is doubled rather than scaled.
        case BLIT_FORMAT_RGB32:
            if (scaled) return &k32to32;
            return dstGrey ? &k32toL8 : nullptr;
        default: return dstGrey ? &k32toL8 : nullptr;
        }
    case BLIT_FORMAT_RGB24:
        switch (dst.pixelFormat) {
        case BLIT_FORMAT_RGB555: return &k24to555;
        case BLIT_FORMAT_RGB565: return &k24to565;
        // A 24-bit source into a 32-bit destination of another size is doubled as well, not
        // scaled.
        case BLIT_FORMAT_RGB32: return scaled ? &k24to32Doubling : &k24to32;
        default: return nullptr;
        }
    case BLIT_FORMAT_YUY2:
        // YUY2 converts only at equal sizes; UYVY also has scaled loops.
        if (scaled) return nullptr;
        switch (dst.pixelFormat) {
        case BLIT_FORMAT_RGB555: return &kYUY2to555;
        case BLIT_FORMAT_RGB565: return &kYUY2to565;
        case BLIT_FORMAT_RGB32: return &kYUY2to32;
        default: return nullptr;
        }
    case BLIT_FORMAT_UYVY:
        switch (dst.pixelFormat) {
        case BLIT_FORMAT_RGB555: return &kUYVYto555;
        case BLIT_FORMAT_RGB565: return &kUYVYto565;
        case BLIT_FORMAT_RGB32: return &kUYVYto32;
        default: return nullptr;
        }
    default:
        return nullptr;
    }
}

// Whether a bitmap holds rows x width pixels of the given size from pixel (0, 0).
bool holds(const CBitMap& b, int64_t rows, int64_t width, int bytesPerPixel) {
    // Only bottom and right are checked, as the loops start at pixel (0, 0). Zero or negative
    // sizes fail, so an empty bitmap is never touched.
    return b.data && rows > 0 && width > 0 && b.bounds.bottom >= rows && b.bounds.right >= width &&
           b.rowBytes >= width * bytesPerPixel;
}

}  // namespace

void ConvertColor(CBitMap* src, CBitMap* dst) {
    if (!src || !dst) return;
    // Equal sizes take the pixel-for-pixel path; a difference in either dimension takes the scaled
    // path.
    if (bitmapWidth(*src) == bitmapWidth(*dst) && bitmapHeight(*src) == bitmapHeight(*dst))
        ConvertColor_NoScale(src, dst);
    else
        ConvertColor_Scalled(src, dst);
}

void ConvertColor_NoScale(CBitMap* src, CBitMap* dst) {
    if (!src || !dst) return;
    const Conversion* conversion = findConversion(*src, *dst, false);
    // A pair that is not converted, or has only a scaled loop, returns with the destination
    // untouched.
    if (!conversion || !conversion->same) return;
    SameSizeColorConvertor c{static_cast<const uint8_t*>(src->data), src->rowBytes, static_cast<uint8_t*>(dst->data),
                             dst->rowBytes, src->bounds.bottom, src->bounds.right};
    if (!holds(*src, c.rows, c.width, conversion->srcBytes) || !holds(*dst, c.rows, c.width, conversion->dstBytes))
        return;
    conversion->same(c);
}

void ConvertColor_Scalled(CBitMap* src, CBitMap* dst) {
    if (!src || !dst) return;
    const Conversion* conversion = findConversion(*src, *dst, true);
    if (!conversion || !conversion->scaled) return;
    // Value-initialised, so yPosition starts at 0, the first source row.
    ScalledColorConvertor c{};
    c.src = static_cast<const uint8_t*>(src->data);
    c.srcRowBytes = src->rowBytes;
    c.dst = static_cast<uint8_t*>(dst->data);
    c.dstRowBytes = dst->rowBytes;
    c.dstRows = dst->bounds.bottom;
    c.dstWidth = dst->bounds.right;
    c.srcRows = src->bounds.bottom;
    c.srcWidth = src->bounds.right;
    if (!holds(*src, c.srcRows, c.srcWidth, conversion->srcBytes)) return;
    if (conversion->doubling) {
        // Twice the source width for as many rows as the source has.
        if (!holds(*dst, c.srcRows, 2 * c.srcWidth, conversion->dstBytes)) return;
    } else {
        if (!holds(*dst, c.dstRows, c.dstWidth, conversion->dstBytes)) return;
        // holds has already checked that dstWidth and dstRows are positive, so neither division is
        // by zero. Example: 320 source columns into 640 gives xStep 32768 (0.5), so each source
        // column is read twice; the last destination column reads at most column srcWidth - 1, as
        // the step rounds down.
        c.xStep = (c.srcWidth << 16) / c.dstWidth;
        c.yStep = (c.srcRows << 16) / c.dstRows;
    }
    conversion->scaled(c);
}

void RGBtoHSV(float r, float g, float b, float* h, float* s, float* v) {
    const float maxValue = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float minValue = r < g ? (r < b ? r : b) : (g < b ? g : b);
    *v = maxValue;
    // Black has no hue and no saturation; v is already 0.
    if (maxValue == 0.0f) {
        *h = -1.0f;
        *s = 0.0f;
        return;
    }
    const float delta = maxValue - minValue;
    // Greys have no hue either.
    if (delta == 0.0f) {
        *h = -1.0f;
        *s = 0.0f;
        return;
    }
    *s = delta / maxValue;
    float hue;
    // Each branch gives a hue in -1..1 around its sector centre (0 red, 2 green, 4 blue); dividing
    // by 6 and wrapping negatives gives 0..1. Example: r = 1, g = 0, b = 0.5 gives -0.5, then
    // -0.083, then 0.917.
    if (maxValue == r)
        hue = (g - b) / delta;
    else if (maxValue == g)
        hue = (b - r) / delta + 2.0f;
    else
        hue = (r - g) / delta + 4.0f;
    hue = hue / 6.0f;
    if (hue < 0.0f) hue = hue + 1.0f;
    *h = hue;
}

void HSVTORGB(const uint8_t& h, const uint8_t& s, const uint8_t& v, uint8_t& r, uint8_t& g, uint8_t& b) {
    // Zero saturation is grey at level v, whatever the hue.
    if (s == 0) {
        r = g = b = v;
        return;
    }
    // Maps the byte hue onto six sectors: h = 85 gives hh = 2.0, sector 2 with f = 0, which at
    // full saturation is pure green.
    const double hh = h * 6.0 / 255.0;
    int sector = static_cast<int>(hh);
    const double f = hh - sector;
    // The top hue (255) lands on 6, which is red again: the first sector.
    sector %= 6;
    const double sat = s / 255.0, val = v / 255.0;
    const double p = (1.0 - sat) * val;
    const double q = (1.0 - sat * f) * val;
    const double t = (1.0 - sat * (1.0 - f)) * val;
    double rr, gg, bb;
    switch (sector) {
    case 0: rr = val, gg = t, bb = p; break;
    case 1: rr = q, gg = val, bb = p; break;
    case 2: rr = p, gg = val, bb = t; break;
    case 3: rr = p, gg = q, bb = val; break;
    case 4: rr = t, gg = p, bb = val; break;
    default: rr = val, gg = p, bb = q; break;
    }
    // Truncates rather than rounds: val = 1 gives 255, but 0.5 gives 127.
    r = static_cast<uint8_t>(rr * 255.0);
    g = static_cast<uint8_t>(gg * 255.0);
    b = static_cast<uint8_t>(bb * 255.0);
}
