// Scaled sampling of 32-bit sources up to the widest bitmap the host allocates
// (32767 pixels): every destination column reads the nearest source column,
// also past 16384, in blits, masks and colour conversion.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RastrixHost.h"

namespace {

// Widths on both sides of 16384 up to 32767, the largest int16_t value, which bounds a CRect
// coordinate.
const int kWidths[] = {16383, 16384, 16385, 24577, 32767};

// The source column a scaled walk reads for destination column x of a
// destination rectangle starting at left: 16.16 steps from the left edge.
int64_t sourceColumn(int64_t srcWidth, int64_t dstLeft, int64_t dstWidth, int64_t x) {
    // A 16.16 step. For a 32767-wide source into the 60000-wide stretched rectangle, step =
    // (32767<<16)/60000 = 35790, and x = 0 (30000 past the left edge) reads (30000*35790)>>16 =
    // 16383.
    const int64_t step = (srcWidth << 16) / dstWidth;
    return ((x - dstLeft) * step) >> 16;
}

// Wide stripes that also flip at column 16384, so a column read from the wrong
// place mostly shows it, and one read modulo 16384 always does.
bool white(int64_t column) { return (column / 1000 + column / 16384) % 2 == 1; }

TestBitmap stripes(int width) {
    TestBitmap src(width, 1, 32, BLIT_FORMAT_RGB32);
    // Opaque white or opaque black.
    for (int x = 0; x < width; ++x) src.set32(x, 0, white(x) ? 0xFF'FF'FF'FFu : 0xFF'00'00'00u);
    return src;
}

struct Destination {
    const char* name;
    int left, right;  // the destination rectangle; the bitmap spans 0 .. min(right, 30000)
};

// The stretched case is 60000 wide, so only its right half falls inside the 30000-wide bitmap.
std::vector<Destination> destinationsFor(int width) {
    return {{"one column fewer", 0, width - 1},
            {"a third", 0, width / 3},
            {"stretched, cut on the left", -30000, 30000}};
}

TEST(RastrixWideSource, ScaledBlitsReadTheNearestColumn) {
    struct Mode {
        const char* name;
        int mode;
    };
    const Mode modes[] = {{"COPY", 1}, {"ADD", 7}, {"source alpha COPY", 65}};
    for (int width : kWidths) {
        // Each source pixel holds its own column number.
        TestBitmap src(width, 2, 32, BLIT_FORMAT_RGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x) src.set32(x, y, 0xFF000000u | static_cast<uint32_t>(x));
        for (const Destination& d : destinationsFor(width))
            for (const Mode& m : modes) {
                // The bitmap is capped at 30000 columns for the stretched case.
                const int dstWidth = std::min(d.right, 30000);
                TestBitmap dst = bitmap32(dstWidth, 3, 0);
                CRect s = rect(0, 0, width, 2), r = rect(d.left, 0, d.right, 3);
                BlitParameters p = params(m.mode, 255);
                blitter().BlitExtended(&src.bm, &dst.bm, &s, &r, m.mode, &p);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < dstWidth; ++x) {
                        // The expected column uses the full rectangle width, so cutting off the
                        // left part must not change the step.
                        const int64_t expected = sourceColumn(width, d.left, d.right - d.left, x);
                        // Alpha is ignored, because the modes treat it differently.
                        const uint32_t got = dst.get32(x, y) & 0xFFFFFF;
                        if (got != expected) {
                            ADD_FAILURE() << "source " << width << " wide, " << d.name << ", " << m.name
                                          << ": pixel (" << x << ", " << y << ") expected column " << expected
                                          << ", got " << got;
                            // Leaves both pixel loops, reporting only the first mismatch for this
                            // destination and mode.
                            goto nextCase;
                        }
                    }
            nextCase:;
            }
    }
}

TEST(RastrixWideSource, ScaledKeyedBlitsAndMasksReadTheNearestColumn) {
    // The tests below expect this block to pass white source pixels and leave the destination
    // wherever the source is black.
    const BlitParameters onlyWhite = lumaKey(256, 0, 0);
    for (int width : kWidths) {
        TestBitmap src = stripes(width);
        for (const Destination& d : destinationsFor(width)) {
            const int dstWidth = std::min(d.right, 30000);
            // A colour distinct from both stripes, so untouched pixels show.
            TestBitmap dst = bitmap32(dstWidth, 1, 0x00123456);
            CRect s = rect(0, 0, width, 1), r = rect(d.left, 0, d.right, 1);
            BlitParameters p = onlyWhite;
            blitter().BlitExtended(&src.bm, &dst.bm, &s, &r, 33, &p);
            for (int x = 0; x < dstWidth; ++x) {
                const int64_t column = sourceColumn(width, d.left, d.right - d.left, x);
                const uint32_t expected = white(column) ? 0x00FFFFFFu : 0x00123456u;
                if (dst.get32(x, 0) != expected) {
                    ADD_FAILURE() << "keyed blit, source " << width << " wide, " << d.name << ": pixel " << x
                                  << " (source column " << column << ") expected " << hex(expected) << ", got "
                                  << hex(dst.get32(x, 0));
                    break;
                }
            }
        }
        // A mask spans its whole bitmap: no rectangle, so no cut on the left.
        for (int maskWidth : {width - 1, width / 3}) {
            // An 8-bit mask with packed rows, one byte per column.
            TestBitmap mask(maskWidth, 1, 8, 0);
            BlitParameters p = onlyWhite;
            blitter().GenerateMask(&src.bm, &mask.bm, &p);
            for (int x = 0; x < maskWidth; ++x) {
                // A mask scales from column 0 over its own width.
                const int64_t column = sourceColumn(width, 0, maskWidth, x);
                if (mask.row(0)[x] != (white(column) ? 255 : 0)) {
                    ADD_FAILURE() << "mask of a source " << width << " wide, " << maskWidth << " wide: column " << x
                                  << " (source column " << column << ") is " << int{mask.row(0)[x]};
                    break;
                }
            }
        }
    }
}

TEST(RastrixWideSource, ScaledColourConversionReadsTheNearestColumn) {
    for (int width : kWidths) {
        TestBitmap src(width, 1, 32, BLIT_FORMAT_RGB32);
        // Alpha 0, with the column number in the low 24 bits.
        for (int x = 0; x < width; ++x) src.set32(x, 0, static_cast<uint32_t>(x));
        for (int dstWidth : {width - 1, width / 3}) {
            TestBitmap dst(dstWidth, 1, 24, BLIT_FORMAT_RGB24);
            blitter().ConvertColor(&src.bm, &dst.bm);
            for (int x = 0; x < dstWidth; ++x) {
                const uint8_t* p = dst.row(0) + 3 * x;
                // The three bytes are reassembled low byte first, so a correct copy equals the
                // source column number.
                const int64_t got = p[0] | (p[1] << 8) | (p[2] << 16);
                const int64_t expected = sourceColumn(width, 0, dstWidth, x);
                if (got != expected) {
                    ADD_FAILURE() << "RGB32 " << width << " wide to RGB24 " << dstWidth << " wide: column " << x
                                  << " expected source column " << expected << ", got " << got;
                    break;
                }
            }
        }
    }
}

}  // namespace
