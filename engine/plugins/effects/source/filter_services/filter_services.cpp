/*
 * Runs 3x3 neighbourhood filters over 16- or 32-bit bitmaps row by row in 16.16 fixed point.
 * ZandrelFilterBitmap turns mode, amount and gain into fixed-point weights and unpacks source rows
 * into a rolling window of three 4-byte-per-pixel rows. For each inner row it runs the gain loop,
 * FilterBox (through boxRow) or reliefRow, then packs 16-bit results back. Row y + 1 enters the
 * window before destination row y is written, which lets source and destination be one bitmap. The
 * first and last rows come out black, and so do the end pixels of rows filtered by neighbourhood.
 */
#include "filter_services.h"

#include <algorithm>
#include <cstring>

#include "FxMemory.h"
#include "Pixels.h"

// Channels land at bytes 0, 1, 2 (blue, green, red) and stay at five bits, 0..31; the fourth byte
// is not written. Format 1 reads 5-5-5; any other format takes red from the top five bits and
// green from bits 6..10, dropping the lowest green bit. Example: format 2, 0xFFFF gives 31, 31,
// 31.
PRISMATICA_EXPORT void RGB16To32(const uint16_t* source, uint8_t* destination, int count, int format) {
    for (int i = 0; i < count; ++i, destination += 4) {
        const unsigned v = source[i];
        if (format == 1) {
            destination[2] = (v >> 10) & 31;
            destination[1] = (v >> 5) & 31;
        } else {
            destination[2] = v >> 11;
            destination[1] = (v >> 6) & 31;
        }
        destination[0] = v & 31;
    }
}

// Each channel is masked to five bits and the fourth byte is dropped; outside format 1, bit 5 is
// written as zero.
PRISMATICA_EXPORT void RGB32To16(const uint8_t* source, uint16_t* destination, int count, int format) {
    for (int i = 0; i < count; ++i, source += 4) {
        const unsigned r = source[2] & 31, g = source[1] & 31, b = source[0] & 31;
        destination[i] = static_cast<uint16_t>(format == 1 ? (r << 10) | (g << 5) | b : (r << 11) | (g << 6) | b);
    }
}

// memmove keeps overlapping buffers correct; a zero or negative count copies nothing.
PRISMATICA_EXPORT void RGB32To32(const uint32_t* source, uint32_t* destination, int count) {
    if (count > 0) std::memmove(destination, source, static_cast<size_t>(count) * 4);
}

namespace {

// A weighted sum is a 32-bit integer: the products wrap as such.
inline int32_t fixedSum(uint32_t a, uint32_t b) { return static_cast<int32_t>(a + b); }

// Unclamped, the integer part is truncated to eight bits, so overflow wraps. Clamped, negatives
// give 0 and sums above limit give limitValue. Example: limit 255 * 65536 = 16711680; a sum of 300
// * 65536 gives 255 clamped, 44 unclamped.
template <bool Clamp>
inline uint8_t storeChannel(int32_t sum, int32_t limit, int limitValue) {
    if (!Clamp) return static_cast<uint8_t>(sum >> 16);
    if (sum < 0) return 0;
    if (sum > limit) return static_cast<uint8_t>(limitValue);
    return static_cast<uint8_t>(sum >> 16);
}

// The box over one row, a chunk of bytes at a time: the sums of each byte's
// column come first, so every output byte costs three reads of them. The
// fourth byte of every pixel stays as it was, through a mask of the chunk.
template <bool Clamp>
FX_PIXEL_LOOP void boxRow(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out, int width,
                          int centre, int neighbour, int limit, int limitValue) {
    // 128 pixels a chunk, and every chunk starts on a pixel boundary, so byte j of a chunk is
    // channel j & 3.
    constexpr int kChunk = 512;
    // 0xFF at every fourth byte: the masked merge keeps that byte of out and takes the computed
    // value for the colour bytes.
    static const struct FourthBytes {
        uint8_t mask[kChunk];
        FourthBytes() {
            for (int i = 0; i < kChunk; ++i) mask[i] = (i & 3) == 3 ? 0xFF : 0;
        }
    } fourth;
    // Each column sum is at most 3 * 255, so 16 bits hold it; the extra eight entries cover one
    // pixel on each side.
    uint16_t columns[kChunk + 8];
    const int end = (width - 1) * 4;
    const uint32_t c = static_cast<uint32_t>(centre), k = static_cast<uint32_t>(neighbour);
    // The one smoothing the effects use: the mean of the eight neighbours.
    const bool meanOfEight = !Clamp && centre == 0 && neighbour == 8192;
    // Only pixels 1 .. width - 2 are computed. Example: width 200 gives end 796, so the chunks are
    // bytes 4..515 and 516..795.
    for (int from = 4; from < end; from += kChunk) {
        const int to = std::min(end, from + kChunk);
        const int base = from - 4;
        for (int i = base; i < to + 4; ++i) columns[i - base] = static_cast<uint16_t>(above[i] + row[i] + below[i]);
        // sums[j - 4] and sums[j + 4] are the same channel one pixel left and right; the three
        // columns less the centre byte give the eight neighbours.
        const uint16_t* sums = columns + 4;
        const uint8_t* keep = fourth.mask;
        uint8_t* o = out + from;
        const uint8_t* centreBytes = row + from;
        const int n = to - from;
        if (meanOfEight) {
            for (int j = 0; j < n; ++j) {
                // The eight neighbours sum to at most 2040, so the shift by three fits a byte and
                // equals the general path with neighbour 8192 (one eighth) and centre 0.
                const uint8_t value = static_cast<uint8_t>((sums[j - 4] + sums[j] + sums[j + 4] - centreBytes[j]) >> 3);
                o[j] = static_cast<uint8_t>((value & ~keep[j]) | (o[j] & keep[j]));
            }
        } else {
            for (int j = 0; j < n; ++j) {
                const uint32_t around = static_cast<uint32_t>(sums[j - 4] + sums[j] + sums[j + 4] - centreBytes[j]);
                const uint8_t value = storeChannel<Clamp>(fixedSum(c * centreBytes[j], k * around), limit, limitValue);
                o[j] = static_cast<uint8_t>((value & ~keep[j]) | (o[j] & keep[j]));
            }
        }
    }
}

// Converts a real coefficient to 16.16, truncating, within the int range.
int32_t toFixed(double x) {
    // NaN fails x == x and gives 0; other values are clamped to the int32 range and truncated
    // toward zero.
    if (!(x == x)) return 0;
    x = std::clamp(x, -2147483648.0, 2147483647.0);
    return static_cast<int32_t>(x);
}

using Unpack = void (*)(const void* source, uint8_t* destination, int count, int format);
using Pack = void (*)(const uint8_t* source, void* destination, int count, int format);

// These adapters give both depths one signature, so the row loop picks unpack and pack once; the
// 32-bit pair ignores format.
void unpack16(const void* s, uint8_t* d, int n, int f) { RGB16To32(static_cast<const uint16_t*>(s), d, n, f); }
void pack16(const uint8_t* s, void* d, int n, int f) { RGB32To16(s, static_cast<uint16_t*>(d), n, f); }
void copy32in(const void* s, uint8_t* d, int n, int) {
    RGB32To32(static_cast<const uint32_t*>(s), reinterpret_cast<uint32_t*>(d), n);
}
void copy32out(const uint8_t* s, void* d, int n, int) {
    RGB32To32(reinterpret_cast<const uint32_t*>(s), static_cast<uint32_t*>(d), n);
}

struct Coefficients {
    int32_t centre = 0;
    int32_t neighbour = 0;
    int32_t kernel[9] = {};
};

// amount weights the filter, gain scales it, and 1 - amount joins the centre weight. Example: mode
// 1, amount 0.5, gain 2: ag 1, rest 0.5, centre 98304. Mode 2 with amount 1, gain 1 gives centre
// 0, neighbour 8192. Modes outside 1 to 3 get the default relief weights.
Coefficients coefficientsFor(int mode, const float* kernel, float amount, float gain) {
    Coefficients k;
    const float ag = amount * gain;
    const double rest = 1.0 - static_cast<double>(amount);
    switch (mode) {
    case 1: k.centre = toFixed((static_cast<double>(ag) + rest) * 65536.0); break;
    case 2:
        k.centre = toFixed(rest * 65536.0);
        k.neighbour = toFixed(ag * 8192.0f);
        break;
    case 3:
        for (int i = 0; i < 9; ++i) k.kernel[i] = toFixed(kernel ? kernel[i] * ag * 65536.0f : 0.0f);
        // The centre tap also carries 1 - amount, so amount 0 leaves the pixel unchanged whatever
        // the kernel, and a null kernel keeps only that weight.
        k.centre = toFixed((static_cast<double>(kernel ? kernel[4] * ag : 0.0f) + rest) * 65536.0);
        k.kernel[4] = k.centre;
        break;
    default:
        k.centre = toFixed(rest * 65536.0);
        k.neighbour = toFixed(ag * 32758.0f);
        break;
    }
    return k;
}

// One output row of modes 3 to 6 (columns 1 .. W - 2).
template <bool Clamp>
void reliefRow(int mode, const Coefficients& k, const uint8_t* a, const uint8_t* r, const uint8_t* b, uint8_t* out,
               int width, int32_t limit, int max) {
    // Only inner columns and colour bytes are written; the fourth byte and end pixels keep what
    // the caller put there.
    for (int x = 1; x < width - 1; ++x) {
        for (int c = 0; c < 3; ++c) {
            auto p = [&](const uint8_t* line, int dx) -> uint32_t { return line[(x + dx) * 4 + c]; };
            uint32_t sum;
            switch (mode) {
            case 3:
                sum = 0;
                for (int dx = -1; dx <= 1; ++dx) {
                    // Taps 0..2 weigh the row above, 3..5 this row, 6..8 the row below; unsigned
                    // products wrap, so negative taps come out right after the cast to int32.
                    sum += static_cast<uint32_t>(k.kernel[dx + 1]) * p(a, dx);
                    sum += static_cast<uint32_t>(k.kernel[dx + 4]) * p(r, dx);
                    sum += static_cast<uint32_t>(k.kernel[dx + 7]) * p(b, dx);
                }
                break;
            case 4: sum = k.centre * p(r, 0) - k.neighbour * (p(a, -1) - p(b, 1)); break;
            // Example, amount 1, gain 1 (centre 0, neighbour 32758), left 40, right 100: sum 32758
            // * 60 = 1965480, stored as 29. Any mode but 3, 4, 5 takes the vertical default.
            case 5: sum = k.centre * p(r, 0) - k.neighbour * (p(r, -1) - p(r, 1)); break;
            default: sum = k.centre * p(r, 0) - k.neighbour * (p(a, 0) - p(b, 0)); break;
            }
            out[x * 4 + c] = storeChannel<Clamp>(static_cast<int32_t>(sum), limit, max);
        }
    }
}

void zeroPixels(uint8_t* out, int count) { std::memset(out, 0, static_cast<size_t>(count) * 4); }

// The first and the last pixel of an output row.
void zeroEnds(uint8_t* out, int width) {
    // All four bytes of each end pixel are cleared; at width 1 both calls clear the same pixel.
    zeroPixels(out, 1);
    zeroPixels(out + (width - 1) * 4, 1);
}

}  // namespace

PRISMATICA_EXPORT void FilterBox(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out,
                                 int width, int centre, int neighbour, int limit, int limitValue, int clamp) {
    // No inner pixel exists; out must hold two pixels, as two are cleared whatever the width.
    if (width < 3) {
        zeroPixels(out, 2);
        return;
    }
    if (clamp)
        boxRow<true>(above, row, below, out, width, centre, neighbour, limit, limitValue);
    else
        boxRow<false>(above, row, below, out, width, centre, neighbour, limit, limitValue);
    zeroEnds(out, width);
}

PRISMATICA_EXPORT int ZandrelFilterBitmap(CBitMap* source, CBitMap* destination, int mode, const float* kernel,
                                          int clamp, float amount, float gain) {
    // Unusable or mismatched bitmaps and other depths return 1 with nothing written, the same
    // value as a finished filter.
    if (!walkable(source) || !walkable(destination) || source->bitsPerPixel != destination->bitsPerPixel) return 1;
    if (destination->bitsPerPixel != 16 && destination->bitsPerPixel != 32) return 1;
    const int width = std::min(bitmapWidth(*source), bitmapWidth(*destination));
    const int height = std::min(bitmapHeight(*source), bitmapHeight(*destination));
    const int bytes = destination->bitsPerPixel / 8;
    const int span = std::max(width, 2);
    uint8_t* window = fxAllocArray<uint8_t>(static_cast<size_t>(span) * 4 * 3);
    uint8_t* output = fxAllocArray<uint8_t>(static_cast<size_t>(span) * 4);
    // The destination is still untouched here, as the -1 result promises.
    if (!window || !output) {
        fxFree(window);
        fxFree(output);
        return -1;
    }
    const Coefficients k = coefficientsFor(mode, kernel, amount, gain);
    const bool sixteen = destination->bitsPerPixel == 16;
    const Unpack unpack = sixteen ? &unpack16 : &copy32in;
    const Pack pack = sixteen ? &pack16 : &copy32out;
    // 16-bit channels stay at five bits, so their ceiling is 31; limit is that ceiling in 16.16.
    const int max = sixteen ? 31 : 255;
    const int32_t limit = max * 65536;
    // Any other format is passed on as 2, which the converters read as 5-6-5.
    const int format = source->pixelFormat == 1 ? 1 : 2;

    uint8_t* lines[3] = {window, window + span * 4, window + span * 8};
    auto blackRow = [&](int y) { std::memset(rowOf(destination, y), 0, static_cast<size_t>(width) * bytes); };
    // Row 0 is unpacked before blackRow(0) clears it, so an in-place call reads the original row.
    unpack(rowOf(source, 0), lines[0], width, format);
    // A picture of one row has no neighbours to read: it is all border.
    if (height >= 2) unpack(rowOf(source, 1), lines[1], width, format);
    blackRow(0);
    // Row y sits in slot y % 3. Example: at y = 1 slots 0, 1, 2 hold rows 0, 1, 2; at y = 2 slot 0
    // takes row 3.
    for (int y = 1; y <= height - 2; ++y) {
        uint8_t* above = lines[(y - 1) % 3];
        uint8_t* row = lines[y % 3];
        uint8_t* below = lines[(y + 1) % 3];
        unpack(rowOf(source, y + 1), below, width, format);
        // 32-bit rows are computed in place: the window holds the source rows
        // the filter reads. Computed pixels keep the fourth byte of the
        // pixel they replace.
        uint8_t* target = sixteen ? output : rowOf(destination, y);
        // In place at 32 bits the destination row already is the source row; otherwise the copy
        // supplies fourth bytes and unwritten ends.
        if (sixteen || source != destination) std::memcpy(target, row, static_cast<size_t>(width) * 4);
        // Gain covers every pixel, ends included, even on rows narrower than three.
        if (mode == 1) {
            for (int i = 0; i < width * 4; ++i) {
                if ((i & 3) == 3) continue;
                // Example: centre 98304 and byte 200 give 19660800, above 16711680: 255 clamped,
                // 44 unclamped.
                const uint32_t product = static_cast<uint32_t>(k.centre) * row[i];
                target[i] = clamp ? (product > static_cast<uint32_t>(limit) ? max : product >> 16)
                                  : static_cast<uint8_t>(product >> 16);
            }
        } else if (width < 3) {
            // Without an inner pixel the neighbourhood modes blacken the whole row.
            zeroPixels(target, width);
        } else if (mode == 2) {
            FilterBox(above, row, below, target, width, k.centre, k.neighbour, limit, max, clamp);
        } else {
            if (clamp)
                reliefRow<true>(mode, k, above, row, below, target, width, limit, max);
            else
                reliefRow<false>(mode, k, above, row, below, target, width, limit, max);
            zeroEnds(target, width);
        }
        if (sixteen) pack(output, rowOf(destination, y), width, format);
    }
    // A single-row picture was already blackened by blackRow(0).
    if (height >= 2) blackRow(height - 1);
    fxFree(window);
    fxFree(output);
    return 1;
}
