// Blits through the 'BLIT' table: every mode group, same size and scaled,
// clipping, the parameter block and TouchRect.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Reference.h"
#include "RastrixHost.h"

namespace {

// One row of the single-pixel table: mode and transparency go to BlitExtended, src is drawn onto
// dst, and expected is the destination pixel afterwards.
struct PixelCase {
    const char* name;
    int mode;
    int transparency;
    uint32_t src;
    uint32_t dst;
    uint32_t expected;
};

// One pixel through BlitExtended, same size.
uint32_t blitOnePixel(int mode, int transparency, uint32_t s, uint32_t d) {
    // The same 1 x 1 rectangle serves as both source and destination rectangle, so every case
    // takes the same-size path.
    TestBitmap src = bitmap32(1, 1, s);
    TestBitmap dst = bitmap32(1, 1, d);
    CRect r = rect(0, 0, 1, 1);
    BlitParameters p = params(mode, transparency);
    blitter().BlitExtended(&src.bm, &dst.bm, &r, &r, mode, &p);
    return dst.get32(0, 0);
}

// The expectations pin the channel arithmetic. ADD, SUB, MUL and TRANS give alpha 0, while COPY,
// MIN and MAX carry one whole pixel, alpha included. MUL giving 254 for 255 x 255 shows the
// product is not divided by 255. MIN and MAX ties keep the destination. The green-only and
// red-only pixels have equal channel sums, yet MAX picks the green one.
TEST(RastrixBlit, PixelOperationsOfEveryGroup) {
    // Modes from 65 apply mode less 64 weighted by the source alpha, so alpha 128 halves 200 to
    // 100 and alpha 0 leaves the destination whole. Transparency is held to its range: 300 copies,
    // and below 0 draws nothing. Modes 12, 32, 64, 256 and -1 leave the destination alone.
    const PixelCase cases[] = {
        {"COPY keeps the alpha byte", 1, 0, 0x80C86432, 0x11223344, 0x80C86432},
        {"TRANS 128 of 200 over 100", 5, 128, argb(0xAA, 200, 200, 200), argb(0x55, 100, 100, 100),
         argb(0, 149, 149, 149)},
        {"ADD saturates", 7, 0, argb(0xFF, 200, 10, 0), argb(0xFF, 100, 20, 0), argb(0, 255, 30, 0)},
        {"SUB takes the source from the destination", 8, 0, argb(9, 200, 10, 5), argb(9, 100, 30, 5),
         argb(0, 0, 20, 0)},
        {"MUL of 255 and 255", 9, 0, argb(1, 255, 255, 0), argb(1, 255, 128, 7), argb(0, 254, 127, 0)},
        {"MIN darker source wins", 10, 0, argb(0x12, 10, 10, 10), argb(0x34, 20, 20, 20), argb(0x12, 10, 10, 10)},
        {"MIN tie keeps destination", 10, 0, argb(0x12, 10, 20, 30), argb(0x34, 10, 20, 30),
         argb(0x34, 10, 20, 30)},
        {"MAX tie keeps destination", 11, 0, argb(0x12, 10, 20, 30), argb(0x34, 10, 20, 30),
         argb(0x34, 10, 20, 30)},
        {"MAX green beats red", 11, 0, argb(0, 0, 200, 0), argb(0x77, 200, 0, 0), argb(0, 0, 200, 0)},
        {"source alpha 128 COPY over black", 65, 0, argb(128, 200, 100, 50), argb(0, 0, 0, 0),
         argb(0, 100, 50, 25)},
        {"source alpha 255 COPY is exact", 65, 0, argb(255, 1, 2, 3), argb(9, 9, 9, 9), argb(255, 1, 2, 3)},
        {"source alpha 0 leaves ADD", 71, 0, argb(0, 200, 200, 200), argb(0x66, 1, 2, 3), argb(0x66, 1, 2, 3)},
        {"source alpha 0 leaves MAX", 75, 0, argb(0, 250, 250, 250), argb(0x66, 1, 2, 3), argb(0x66, 1, 2, 3)},
        {"source alpha 255 ADD", 71, 0, argb(255, 200, 200, 200), argb(7, 100, 100, 100), argb(0, 255, 255, 255)},
        {"source alpha 128 ADD", 71, 0, argb(128, 200, 200, 200), argb(7, 100, 100, 100), argb(0, 200, 200, 200)},
        {"source alpha partial MAX loses", 75, 0, argb(10, 200, 200, 200), argb(0x99, 100, 100, 100),
         argb(0, 100, 100, 100)},
        {"source alpha TRANS 255 is COPY", 69, 255, argb(128, 200, 100, 50), argb(0x40, 0, 0, 0),
         argb(0, 100, 50, 25)},
        {"source alpha TRANS 0 draws nothing", 69, 0, argb(255, 200, 100, 50), argb(0x40, 1, 1, 1),
         argb(0x40, 1, 1, 1)},
        {"source alpha TRANS 128 of opaque", 69, 128, argb(255, 200, 200, 200), argb(0, 100, 100, 100),
         argb(0, 149, 149, 149)},
        {"mode 3 with 255 copies", 3, 255, 0x01020304, 0x0A0B0C0D, 0x01020304},
        {"mode 3 with 100 draws nothing", 3, 100, 0x01020304, 0x0A0B0C0D, 0x0A0B0C0D},
        {"TRANS 0 draws nothing", 5, 0, 0x01020304, 0x0A0B0C0D, 0x0A0B0C0D},
        {"TRANS 300 copies", 5, 300, 0x01020304, 0x0A0B0C0D, 0x01020304},
        {"TRANS below 0 draws nothing", 5, -40, 0x01020304, 0x0A0B0C0D, 0x0A0B0C0D},
        {"mode 12 draws nothing", 12, 0, 0x01020304, 0x0A0B0C0D, 0x0A0B0C0D},
        {"mode 32 draws nothing", 32, 0, 0x01020304, 0x0A0B0C0D, 0x0A0B0C0D},
        {"mode 64 draws nothing", 64, 0, 0x01020304, 0x0A0B0C0D, 0x0A0B0C0D},
        {"mode 256 draws nothing", 256, 0, 0x01020304, 0x0A0B0C0D, 0x0A0B0C0D},
        {"mode -1 draws nothing", -1, 0, 0x01020304, 0x0A0B0C0D, 0x0A0B0C0D},
    };
    // Each case runs on fresh bitmaps, so a wrong pixel in one case cannot feed into the next.
    for (const PixelCase& c : cases) {
        const uint32_t actual = blitOnePixel(c.mode, c.transparency, c.src, c.dst);
        EXPECT_EQ(actual, c.expected) << c.name << ": expected " << hex(c.expected) << ", got " << hex(actual);
    }
}

// Whole bitmaps of random pixels against the reference arithmetic, same size
// and scaled, for the unmasked and the source-alpha modes.
struct ModeCase {
    int mode;
    // Only modes 5 and 69 in the list below give this a nonzero value.
    int transparency;
};

// Modes below 64 are checked against ref::unmasked and the rest against the source-alpha
// arithmetic in expectedPixel. 33 and 49 are not listed; the tests that use them also set the mask
// fields.
const ModeCase kUnmaskedAndAlphaModes[] = {{1, 0},  {5, 77},  {7, 0},  {8, 0},  {9, 0},   {10, 0},  {11, 0},
                                           {65, 0}, {69, 99}, {71, 0}, {72, 0}, {73, 0}, {74, 0}, {75, 0}};

// Mode 69 folds the transparency into the alpha weight with rounding: alpha 255 at transparency 99
// gives (25245 + 127) / 255 = 99. A weight of 255 returns the source unchanged. Other modes from
// 64 weight mode - 64 by the alpha.
uint32_t expectedPixel(const ModeCase& m, uint32_t s, uint32_t d) {
    if (m.mode < 64) return ref::unmasked(m.mode, s, d, m.transparency);
    const int a = static_cast<int>(s >> 24);
    if (m.mode == 69) {
        const int w = (a * m.transparency + 127) / 255;
        return w == 255 ? s : ref::weighted(1, s, d, w);
    }
    return ref::weighted(m.mode - 64, s, d, a);
}

// Blits a random source onto a random destination bitmap and checks every destination pixel.
// Pixels inside dstRect are checked against expectedPixel of the source pixel the step lands on,
// and those outside against the untouched copy.
void checkBlit(const ModeCase& m, int srcW, int srcH, CRect dstRect, int dstW, int dstH, const char* what) {
    TestBitmap src(srcW, srcH, 32, BLIT_FORMAT_RGB32);
    // Seeds mix the mode and size, so each call gets different but repeatable pixels.
    src.randomize(m.mode * 7 + srcW);
    // Some fully transparent and fully opaque source pixels for the weighted modes.
    for (int x = 0; x < srcW; x += 5) src.set32(x, 0, src.get32(x, 0) & 0x00FFFFFF);
    for (int x = 2; x < srcW; x += 5) src.set32(x, 0, src.get32(x, 0) | 0xFF000000);
    TestBitmap dst(dstW, dstH, 32, BLIT_FORMAT_RGB32);
    dst.randomize(m.mode * 13 + dstW);
    const TestBitmap before = dst;
    CRect srcRect = rect(0, 0, srcW, srcH);
    // The blit gets a copy of dstRect, leaving the original intact for the expected-value loop.
    CRect dstCopy = dstRect;
    BlitParameters p = params(m.mode, m.transparency);
    blitter().BlitExtended(&src.bm, &dst.bm, &srcRect, &dstCopy, m.mode, &p);

    const int dw = rectWidth(dstRect), dh = rectHeight(dstRect);
    // This is a 16.16 fixed-point step per destination pixel. For example, 19 source columns over
    // 38 give (19 << 16) / 38 = 32768, half a source pixel, so column j reads source column j / 2,
    // with truncation.
    const int64_t xStep = (static_cast<int64_t>(srcW) << 16) / dw;
    const int64_t yStep = (static_cast<int64_t>(srcH) << 16) / dh;
    int mismatches = 0;
    for (int y = 0; y < dstH; ++y) {
        for (int x = 0; x < dstW; ++x) {
            const uint32_t d = before.get32(x, y);
            uint32_t expected = d;
            const int j = x - dstRect.left, i = y - dstRect.top;
            if (j >= 0 && j < dw && i >= 0 && i < dh) {
                const int sx = static_cast<int>((j * xStep) >> 16), sy = static_cast<int>((i * yStep) >> 16);
                expected = expectedPixel(m, src.get32(sx, sy), d);
            }
            const uint32_t actual = dst.get32(x, y);
            // Every mismatch is counted, but only the first three per call are printed.
            if (actual != expected && ++mismatches <= 3)
                ADD_FAILURE() << what << " mode " << m.mode << " at (" << x << ", " << y << "): expected "
                              << hex(expected) << ", got " << hex(actual);
        }
    }
    EXPECT_EQ(mismatches, 0) << what << " mode " << m.mode;
}

TEST(RastrixBlit, SameSizeModesMatchTheArithmetic) {
    // 37 x 23 goes into a rectangle of the same size inside a 45 x 30 bitmap, so the border around
    // it must stay unchanged.
    for (const ModeCase& m : kUnmaskedAndAlphaModes) checkBlit(m, 37, 23, rect(3, 2, 40, 25), 45, 30, "same size");
}

TEST(RastrixBlit, ScaledModesMatchTheArithmetic) {
    for (const ModeCase& m : kUnmaskedAndAlphaModes) {
        // 19 x 11 to 38 x 22 doubles and 40 x 26 to 20 x 13 halves. 17 x 9 to 29 x 25 gives
        // inexact steps, for example (17 << 16) / 29 = 38417.
        checkBlit(m, 19, 11, rect(1, 2, 39, 24), 41, 27, "2x up");
        checkBlit(m, 40, 26, rect(0, 1, 20, 14), 21, 15, "1/2 down");
        checkBlit(m, 17, 9, rect(2, 0, 31, 25), 33, 26, "odd steps");
    }
}

// The expected row is built in order, so the pixel at x + shift reads a source value that an
// earlier step may already have overwritten. Shift 0 combines each pixel with itself.
TEST(RastrixBlit, OverlappingBlitsInOneBitmapGoPixelByPixel) {
    // Source and destination in the same row, the destination one to five
    // pixels further on: every pixel combines with what the blit has
    // already written before it.
    for (int shift = 0; shift <= 5; ++shift) {
        // 7, 9 and 11 go through ref::unmasked without transparency, while 65 weights by the alpha
        // of the already-updated source pixel.
        for (int mode : {7, 9, 11, 65}) {
            TestBitmap b(40, 1, 32, BLIT_FORMAT_RGB32);
            b.randomize(shift * 31 + mode);
            std::vector<uint32_t> expected(40);
            for (int x = 0; x < 40; ++x) expected[x] = b.get32(x, 0);
            for (int x = 0; x + shift < 40 && x < 30; ++x) {
                const uint32_t s = expected[x], d = expected[x + shift];
                expected[x + shift] = mode == 65 ? ref::weighted(1, s, d, static_cast<int>(s >> 24))
                                                 : ref::unmasked(mode, s, d);
            }
            CRect s = rect(0, 0, 30, 1), d = rect(shift, 0, shift + 30, 1);
            BlitParameters p = params(mode);
            blitter().BlitExtended(&b.bm, &b.bm, &s, &d, mode, &p);
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(b.get32(x, 0), expected[x]) << "mode " << mode << ", shift " << shift << ", pixel " << x;
        }
    }
}

TEST(RastrixBlit, CopiesOfWholeRowsInOneBitmapGoRowByRow) {
    // Rows are copied top to bottom: a copy one row down repeats the first
    // row, a copy one row up moves every row up.
    for (int down : {1, 0}) {
        TestBitmap b(8, 6, 32, BLIT_FORMAT_RGB32);
        b.randomize(40 + down);
        const TestBitmap before = b;
        // With down set, rows 0..4 go to rows 1..5. Copying top to bottom reads each row after it
        // has been overwritten, so all six rows end as the old row 0. Otherwise rows 1..5 go to
        // rows 0..4, and row 5 keeps its own pixels.
        CRect s = down ? rect(0, 0, 8, 5) : rect(0, 1, 8, 6), d = down ? rect(0, 1, 8, 6) : rect(0, 0, 8, 5);
        BlitParameters p = params(1);
        blitter().BlitExtended(&b.bm, &b.bm, &s, &d, 1, &p);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const int from = down ? 0 : (y < 5 ? y + 1 : 5);
                ASSERT_EQ(b.get32(x, y), before.get32(x, from)) << (down ? "down" : "up") << " at (" << x << ", " << y
                                                                << ")";
            }
    }
}

TEST(RastrixBlit, UnalignedRowsGiveTheSameBytes) {
    const int modes[] = {1, 5, 7, 9, 10, 33, 49, 65, 69};
    for (int mode : modes) {
        // Row strides of 21 * 4 + 3 and 21 * 4 + 1 bytes put every row after the first at an odd
        // address. Blitting the same pixels with padded and tight strides must give equal pixels.
        TestBitmap src(21, 5, 32, BLIT_FORMAT_RGB32), odd(21, 5, 32, BLIT_FORMAT_RGB32, 21 * 4 + 3);
        src.randomize(mode);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 21; ++x) odd.set32(x, y, src.get32(x, y));
        TestBitmap dst(21, 5, 32, BLIT_FORMAT_RGB32), oddDst(21, 5, 32, BLIT_FORMAT_RGB32, 21 * 4 + 1);
        dst.randomize(mode + 100);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 21; ++x) oddDst.set32(x, y, dst.get32(x, y));
        // Each blit gets its own block, since BlitExtended can write into it, as
        // ZeroedBlockClipsToTheDestinationRectangle shows. The mask fields give modes 33 and 49
        // something to act on.
        BlitParameters p = params(mode, 99), q = params(mode, 99);
        p.maskCenter = q.maskCenter = 120;
        p.maskWidth = q.maskWidth = 40;
        p.maskSlope = q.maskSlope = 10;
        // Both rectangles are passed as null for both pairs.
        blitter().BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, mode, &p);
        blitter().BlitExtended(&odd.bm, &oddDst.bm, nullptr, nullptr, mode, &q);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 21; ++x)
                ASSERT_EQ(oddDst.get32(x, y), dst.get32(x, y)) << "mode " << mode << " at (" << x << ", " << y << ")";
    }
}

TEST(RastrixBlit, SameSizeClipsAgainstTheReferenceRectangle) {
    // 10 x 10 drawn at left -3: 7 columns, from source column 3.
    TestBitmap src(10, 10, 32, BLIT_FORMAT_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) src.set32(x, y, static_cast<uint32_t>(y * 16 + x));
    TestBitmap dst = bitmap32(12, 12, 0xDEADBEEF);
    CRect s = rect(0, 0, 10, 10), d = rect(-3, 1, 7, 11);
    BlitParameters p = params(1);
    p.referenceRect = rect(0, 0, 12, 12);
    blitter().BlitExtended(&src.bm, &dst.bm, &s, &d, 1, &p);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Inside the clip, destination (x, y) reads source (x + 3, y - 1), since d starts at
            // left -3 and top 1. The 12 x 12 reference rectangle cuts the columns left of 0.
            const uint32_t expected =
                (x < 7 && y >= 1 && y < 11) ? static_cast<uint32_t>((y - 1) * 16 + x + 3) : 0xDEADBEEF;
            ASSERT_EQ(dst.get32(x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(d.left, -3) << "the caller's rectangle is not changed";
}

TEST(RastrixBlit, ScaledClipsTopAndLeftIntoTheStart) {
    // Same height (yStep 1.0), twice the width, drawn from top -4 and left -2.
    TestBitmap src(5, 8, 32, BLIT_FORMAT_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x) src.set32(x, y, static_cast<uint32_t>(y * 16 + x));
    TestBitmap dst = bitmap32(10, 8, 0);
    CRect s = rect(0, 0, 5, 8), d = rect(-2, -4, 8, 4);
    BlitParameters p = params(1);
    blitter().BlitExtended(&src.bm, &dst.bm, &s, &d, 1, &p);
    // Column 0 is j = 2 in the rectangle, which at step 0.5 is source column 1. Row 0 is i = 4,
    // which at step 1.0 is source row 4, giving 4 * 16 + 1.
    EXPECT_EQ(dst.get32(0, 0), 4u * 16 + 1) << "row 0 reads source row 4, column 0 reads source column 1";
    // (5, 3) is j = 7 and i = 7, which is source column 3 and row 7.
    EXPECT_EQ(dst.get32(5, 3), 7u * 16 + 3);
    EXPECT_EQ(dst.get32(5, 4), 0u) << "rows below the rectangle stay";
    EXPECT_EQ(dst.get32(8, 0), 0u) << "columns right of the rectangle stay";
}

// A plain Blit from 10 to 20 columns steps 0.5, so column 5 reads 2 and column 19 reads 9.
TEST(RastrixBlit, ScaledColumnsFollowTheStep) {
    TestBitmap src(10, 1, 32, BLIT_FORMAT_RGB32);
    for (int x = 0; x < 10; ++x) src.set32(x, 0, static_cast<uint32_t>(x));
    TestBitmap dst = bitmap32(20, 1, 0xFFFFFFFF);
    CRect s = rect(0, 0, 10, 1), d = rect(0, 0, 20, 1);
    blitter().Blit(&src.bm, &dst.bm, &s, &d, 1);
    EXPECT_EQ(dst.get32(5, 0), 2u);
    EXPECT_EQ(dst.get32(19, 0), 9u);
}

// Exact doubling repeats each source pixel twice, also when the destination
// clips it to an odd width or cuts whole source pixels off its left edge.
TEST(RastrixBlit, DoublingRepeatsEverySourcePixel) {
    struct Case {
        const char* name;
        int dstLeft, dstBitmapWidth;
    };
    // With left -4 in a 7-wide bitmap, rectangle columns 4..10 remain, showing source pixels 2 to
    // 5. The last of these gets only one copy.
    const Case cases[] = {{"whole", 0, 12}, {"odd width", 0, 11}, {"left cut", -2, 12}, {"left cut, odd", -4, 7}};
    for (const Case& c : cases)
        for (int mode : {1, 7}) {
            TestBitmap src(6, 2, 32, BLIT_FORMAT_RGB32);
            src.randomize(static_cast<uint32_t>(mode * 31 + c.dstLeft + c.dstBitmapWidth));
            TestBitmap dst = bitmap32(c.dstBitmapWidth, 4, 0);
            CRect s = rect(0, 0, 6, 2), d = rect(c.dstLeft, 0, c.dstLeft + 12, 4);
            blitter().Blit(&src.bm, &dst.bm, &s, &d, mode);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < c.dstBitmapWidth; ++x) {
                    // Each destination pixel reads source column (x - dstLeft) / 2 and row y / 2.
                    // Past the rectangle's 12 columns sx reaches 6 and the zero fill must stay: in
                    // "left cut", x = 11 gives (11 + 2) / 2 = 6.
                    const int sx = (x - c.dstLeft) / 2;
                    uint32_t expected = sx < 6 ? src.get32(sx, y / 2) : 0u;
                    // ADD onto a zero destination gives the source with its alpha byte cleared.
                    if (mode == 7) expected &= 0x00FFFFFF;
                    ASSERT_EQ(dst.get32(x, y), expected)
                        << c.name << ", mode " << mode << ", pixel " << x << "," << y << ": expected " << hex(expected)
                        << ", got " << hex(dst.get32(x, y));
                }
        }
}

TEST(RastrixBlit, NothingIsDrawnOutsideEitherBitmap) {
    struct Case {
        const char* name;
        CRect srcRect;
        CRect dstRect;
        CRect ref;
    };
    // An all-zero ref is filled from the destination rectangle, as
    // ZeroedBlockClipsToTheDestinationRectangle shows. That is why the "past the bitmap" cases may
    // draw and are skipped in the pixel check below.
    const Case cases[] = {
        {"destination wholly right of the clip", rect(0, 0, 4, 4), rect(20, 0, 24, 4), rect(0, 0, 8, 8)},
        {"destination wholly above the clip", rect(0, 0, 4, 4), rect(0, -10, 4, -6), rect(0, 0, 8, 8)},
        {"zeroed block, destination past the bitmap", rect(0, 0, 4, 4), rect(6, 6, 10, 10), rect(0, 0, 0, 0)},
        {"zeroed block, scaled past the bitmap", rect(0, 0, 4, 4), rect(-5, -5, 13, 13), rect(0, 0, 0, 0)},
        {"zero-width source scaled", rect(2, 0, 2, 4), rect(0, 0, 8, 8), rect(0, 0, 8, 8)},
        {"zero-height source scaled", rect(0, 3, 4, 3), rect(0, 0, 8, 8), rect(0, 0, 8, 8)},
        {"inverted source", rect(4, 4, 0, 0), rect(0, 0, 4, 4), rect(0, 0, 8, 8)},
        {"source partly outside, scaled", rect(-2, 0, 4, 4), rect(0, 0, 8, 8), rect(0, 0, 8, 8)},
        {"source partly outside, same size", rect(2, 2, 10, 10), rect(0, 0, 8, 8), rect(0, 0, 8, 8)},
    };
    const int modes[] = {1, 5, 7, 9, 11, 33, 49, 65, 69, 75};
    for (const Case& c : cases) {
        for (int mode : modes) {
            TestBitmap src(8, 8, 32, BLIT_FORMAT_RGB32);
            // An opaque source and a distinct destination value make any change to a pixel show.
            src.fill32(0xFF404040);
            TestBitmap dst(8, 8, 32, BLIT_FORMAT_RGB32);
            dst.fill32(0x01020304);
            CRect s = c.srcRect, d = c.dstRect;
            // Transparency 100 and a wide maskWidth give the transparency and mask modes something
            // to draw.
            BlitParameters p = params(mode, 100);
            p.referenceRect = c.ref;
            p.maskCenter = 8;
            p.maskWidth = 200;
            blitter().BlitExtended(&src.bm, &dst.bm, &s, &d, mode, &p);
            // Only pixels that both rectangles put inside the bitmaps may change.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // In the same-size case the source starts at (2, 2) of an 8 x 8 bitmap, so
                    // only a 6 x 6 block has source pixels and may change.
                    const bool sameSizeInside = std::string(c.name) == "source partly outside, same size" && x < 6 &&
                                                y < 6;
                    const bool pastBitmap = std::string(c.name).find("past the bitmap") != std::string::npos;
                    if (sameSizeInside || pastBitmap) continue;
                    ASSERT_EQ(dst.get32(x, y), 0x01020304u)
                        << c.name << ", mode " << mode << ": pixel (" << x << ", " << y << ") changed";
                }
        }
    }
}

// A zeroed referenceRect is written back with the destination rectangle, and the blit clips to it.
// (2, 3) gets the source with its alpha kept, and (1, 3), just left of it, stays 0.
TEST(RastrixBlit, ZeroedBlockClipsToTheDestinationRectangle) {
    TestBitmap src = bitmap32(4, 4, 0x00ABCDEF);
    TestBitmap dst = bitmap32(8, 8, 0);
    CRect s = rect(0, 0, 4, 4), d = rect(2, 3, 6, 7);
    BlitParameters p{};
    p.transparency = 255;
    p.mode = 1;
    blitter().BlitExtended(&src.bm, &dst.bm, &s, &d, 1, &p);
    EXPECT_EQ(p.referenceRect.left, 2);
    EXPECT_EQ(p.referenceRect.top, 3);
    EXPECT_EQ(p.referenceRect.right, 6);
    EXPECT_EQ(p.referenceRect.bottom, 7);
    EXPECT_EQ(dst.get32(2, 3), 0x00ABCDEFu);
    EXPECT_EQ(dst.get32(1, 3), 0u);
}

// Transparency 300 draws as a full copy, yet p.transparency stays 300, so any clamping is not
// written back into the caller's block.
TEST(RastrixBlit, ExtendedBlitKeepsTheCallersTransparency) {
    TestBitmap src = bitmap32(1, 1, 0x00FFFFFF);
    TestBitmap dst = bitmap32(1, 1, 0);
    BlitParameters p = params(5, 300);
    blitter().BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, 5, &p);
    EXPECT_EQ(p.transparency, 300);
    EXPECT_EQ(dst.get32(0, 0), 0x00FFFFFFu);
}

// A null parameter block, a null source and a null destination each leave dst as it was.
TEST(RastrixBlit, NullArgumentsDrawNothing) {
    TestBitmap src = bitmap32(2, 2, 0x00FFFFFF);
    TestBitmap dst = bitmap32(2, 2, 0x12345678);
    blitter().BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, 1, nullptr);
    blitter().Blit(nullptr, &dst.bm, nullptr, nullptr, 1);
    blitter().Blit(&src.bm, nullptr, nullptr, nullptr, 1);
    BlitParameters p = params(1);
    blitter().BlitExtended(nullptr, &dst.bm, nullptr, nullptr, 1, &p);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(dst.get32(x, y), 0x12345678u);
}

// A plain Blit in mode 5 mixes the same 149 as TRANS 128 does through BlitExtended. Mode bits from
// 24 up are ignored, so 1 | (5 << 24) is a COPY that keeps alpha 0xFF.
TEST(RastrixBlit, PlainBlitMixesTransAtHalfAndIgnoresHighModeBits) {
    TestBitmap src = bitmap32(1, 1, argb(0xFF, 200, 200, 200));
    TestBitmap dst = bitmap32(1, 1, argb(0xFF, 100, 100, 100));
    blitter().Blit(&src.bm, &dst.bm, nullptr, nullptr, 5);
    EXPECT_EQ(dst.get32(0, 0), argb(0, 149, 149, 149));
    dst.fill32(0);
    blitter().Blit(&src.bm, &dst.bm, nullptr, nullptr, 1 | (5L << 24));
    EXPECT_EQ(dst.get32(0, 0), argb(0xFF, 200, 200, 200));
}

// TouchRect returns 1 only for an overlap of positive area. Rectangles sharing an edge give 0, so
// right and bottom are exclusive. A null second rectangle also gives 0.
TEST(RastrixBlit, TouchRect) {
    struct Case {
        const char* name;
        CRect a, b;
        int expected;
    };
    const Case cases[] = {
        {"overlapping corners", rect(0, 0, 10, 10), rect(5, 5, 20, 20), 1},
        {"touching edges", rect(0, 0, 10, 10), rect(0, 10, 10, 20), 0},
        {"side by side", rect(0, 0, 10, 10), rect(10, 0, 20, 10), 0},
        {"inside", rect(0, 0, 10, 10), rect(2, 2, 4, 4), 1},
        {"around", rect(2, 2, 4, 4), rect(0, 0, 10, 10), 1},
        {"cross", rect(4, 0, 6, 10), rect(0, 4, 10, 6), 1},
        {"apart", rect(0, 0, 2, 2), rect(5, 5, 8, 8), 0},
    };
    for (const Case& c : cases) {
        CRect a = c.a, b = c.b;
        EXPECT_EQ(blitter().TouchRect(&a, &b), c.expected) << c.name;
    }
    CRect a = rect(0, 0, 1, 1);
    EXPECT_EQ(blitter().TouchRect(&a, nullptr), 0);
}

TEST(RastrixBlit, SixteenBitPixelsWhenTheTableSaysSo) {
    // blitter() hands out one table used by every test. Only EXPECT checks come before the reset
    // at the end, so the 32-bit settings are always restored.
    BlitterServices& table = blitter();
    table.bitsPerPixel = 16;
    table.pixelSizeShift = 1;
    struct Case {
        const char* name;
        int mode;
        int transparency;
        uint16_t src, dst, expected;
    };
    // RGB555 holds five bits per channel, 0x7FFF being 31 in each. MUL of 31 and 31 gives 30,
    // 0x7BDE. ADD of 16,16,16 and 31,0,31 gives 31,16,31, 0x7E1F. TRANS 128 gives 15. With these
    // pixels mode 69 leaves the destination, while 65 copies.
    const Case cases[] = {
        {"MUL 31 x 31", 9, 0, 0x7FFF, 0x7FFF, 0x7BDE},
        {"ADD saturates at 31", 7, 0, 0x4210, 0x7C1F, 0x7E1F},
        {"COPY keeps bit 15", 1, 0, 0x8001, 0x0000, 0x8001},
        {"source alpha TRANS draws nothing", 69, 128, 0x7FFF, 0x1234, 0x1234},
        {"source alpha COPY is a copy", 65, 0, 0x7FFF, 0x1234, 0x7FFF},
        {"TRANS 128", 5, 128, 0x7FFF, 0x0000, static_cast<uint16_t>((15 << 10) | (15 << 5) | 15)},
    };
    for (const Case& c : cases) {
        TestBitmap src(1, 1, 16, BLIT_FORMAT_RGB555);
        TestBitmap dst(1, 1, 16, BLIT_FORMAT_RGB555);
        src.set16(0, 0, c.src);
        dst.set16(0, 0, c.dst);
        BlitParameters p = params(c.mode, c.transparency);
        table.BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, c.mode, &p);
        EXPECT_EQ(dst.get16(0, 0), c.expected) << c.name;
    }
    table.pixelSizeShift = 2;
    // A shift that disagrees with the pixel size draws nothing.
    TestBitmap src(2, 1, 16, BLIT_FORMAT_RGB555, 8);
    TestBitmap dst(2, 1, 16, BLIT_FORMAT_RGB555, 8);
    src.fill16(0x7FFF);
    dst.fill16(0);
    // Both a null block and a real one must draw nothing while the shift disagrees with the pixel
    // size.
    table.BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, 1, nullptr);
    BlitParameters p = params(1);
    table.BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, 1, &p);
    EXPECT_EQ(dst.get16(0, 0), 0);
    // Restores the 32-bit settings the other tests expect.
    table.bitsPerPixel = 32;
    table.pixelSizeShift = 2;
}

// Blits from two threads at once, each with its own transparency and key,
// must each draw what they draw alone.
TEST(RastrixBlit, ConcurrentBlitsKeepTheirOwnSettings) {
    TestBitmap src(64, 32, 32, BLIT_FORMAT_RGB32);
    src.randomize(99);
    struct Job {
        int mode;
        BlitParameters p;
    };
    BlitParameters luma = params(33, 200);
    luma.maskCenter = 100;
    luma.maskWidth = 20;
    luma.maskSlope = 3;
    BlitParameters chroma = params(49, 60);
    chroma.maskCenter = 60;
    chroma.maskWidth = 50;
    chroma.maskSlope = 32;
    chroma.keyKind = 4;
    // Two masked modes with their own maskCenter and keyKind, and two TRANS jobs at different
    // transparencies, so any setting leaking between threads changes the output.
    const Job jobs[] = {{33, luma}, {49, chroma}, {5, params(5, 40)}, {5, params(5, 220)}};
    // run copies the job's block into a local p, so concurrent calls never share a parameter
    // block. It returns the destination's bytes.
    auto run = [&](const Job& job) {
        TestBitmap dst(64, 32, 32, BLIT_FORMAT_RGB32);
        dst.fill32(0x00808080);
        BlitParameters p = job.p;
        blitter().BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, job.mode, &p);
        return dst.bytes;
    };
    std::vector<std::vector<uint8_t>> expected;
    // The expected bytes come from single-threaded runs first.
    for (const Job& job : jobs) expected.push_back(run(job));
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 150; ++i)
                if (run(jobs[t]) != expected[t]) ++failures[t];
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(failures[t], 0) << "job " << t << " (mode " << jobs[t].mode << ")";
}

}  // namespace
