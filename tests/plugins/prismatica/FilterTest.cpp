// The 3 x 3 neighbourhood filter of the smooth colour filters.

#include "PrismaticaWorld.h"

namespace {

// Zeros for the modes that take no kernel.
const float kNoKernel[9] = {};

int filter(Picture& p, int mode, const float* kernel, int clamp, float amount, float gain) {
    // Filters in place, with the same bitmap as source and destination. The tests below show 1 for
    // success and -1 when working memory can't be had.
    return fxExports().filterBitmap(p.bm(), p.bm(), mode, kernel, clamp, amount, gain);
}

Picture uniform(int w, int h, uint32_t colour) {
    Picture p(w, h);
    p.fill(colour);
    return p;
}

}  // namespace

TEST(PrismaticaFilter, BoxAveragesTheEightNeighboursAndBlackensTheBorder) {
    Picture flat = uniform(6, 5, 0xAAC8C8C8);
    // Mode 2 averages the eight neighbours of each inner pixel, and every border pixel becomes
    // black.
    ASSERT_EQ(filter(flat, 2, kNoKernel, 0, 1.0f, 1.0f), 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool border = x == 0 || y == 0 || x == 5 || y == 4;
            EXPECT_EQ(flat.get32(x, y) & 0xFFFFFF, border ? 0u : 0xC8C8C8u) << x << "," << y;
        }
    EXPECT_EQ(flat.get32(2, 2) >> 24, 0xAAu) << "the fourth byte of a computed pixel is the picture's";

    Picture spot = uniform(7, 7, 0);
    spot.set32(3, 3, rgb(255, 255, 255));
    // The centre is left out of its own average: the lit pixel turns black and each neighbour gets
    // 255 / 8 = 31.875, truncated to 31.
    filter(spot, 2, kNoKernel, 0, 1.0f, 1.0f);
    EXPECT_EQ(spot.get32(3, 3) & 0xFFFFFF, 0u);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) {
                EXPECT_EQ(spot.get32(3 + dx, 3 + dy) & 0xFFFFFF, rgb(31, 31, 31)) << dx << "," << dy;
            }
}

TEST(PrismaticaFilter, GainKernelAndReliefModes) {
    struct Case {
        const char* what;
        int mode, clamp;
        float amount, gain;
        const float* kernel;
        int left, centre, right;  // grey levels of one row
        int expected;             // the centre, filtered
    } cases[] = {
        {"gain, amount 0", 1, 0, 0.0f, 1.0f, kNoKernel, 10, 123, 10, 123},
        {"gain, halved", 1, 0, 1.0f, 0.5f, kNoKernel, 10, 200, 10, 100},
        {"gain, doubled and clamped", 1, 1, 1.0f, 2.0f, kNoKernel, 10, 200, 10, 255},
        {"gain, doubled", 1, 1, 1.0f, 2.0f, kNoKernel, 10, 100, 10, 200},
        {"horizontal relief, rising", 5, 1, 1.0f, 1.0f, kNoKernel, 100, 0, 200, 49},
        {"horizontal relief, falling", 5, 1, 1.0f, 1.0f, kNoKernel, 200, 0, 100, 0},
    };
    // Mode 1 scales the centre by gain when amount is 1 and leaves it at amount 0, and with clamp
    // 1 doubling 200 stops at 255. Mode 5 compares left with right: 100 rising to 200 gives 49,
    // and falling gives 0.
    for (const Case& c : cases) {
        Picture p(3, 3);
        for (int y = 0; y < 3; ++y) {
            p.set32(0, y, rgb(c.left, c.left, c.left));
            p.set32(1, y, rgb(c.centre, c.centre, c.centre));
            p.set32(2, y, rgb(c.right, c.right, c.right));
        }
        filter(p, c.mode, c.kernel, c.clamp, c.amount, c.gain);
        EXPECT_EQ(red(p.get32(1, 1)), c.expected) << c.what;
    }
    const float identity[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    Picture p(5, 4);
    p.randomize(5);
    const Picture before = p;
    // Mode 3 with the identity kernel keeps the interior pixels (columns 1 to 3, rows 1 and 2) and
    // still blackens the border.
    filter(p, 3, identity, 0, 1.0f, 1.0f);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_EQ(p.get32(x, y) & 0xFFFFFF, before.get32(x, y) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(p.get32(0, 1) & 0xFFFFFF, 0u);
}

TEST(PrismaticaFilter, NarrowAndFlatPicturesBecomeBorderAndOneRowIsNeverReadBeyond) {
    // With two rows every pixel is on the border.
    Picture twoRows = uniform(5, 2, rgb(9, 9, 9));
    filter(twoRows, 2, kNoKernel, 0, 1.0f, 1.0f);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(twoRows.get32(x, 1) & 0xFFFFFF, 0u);
    Picture twoColumns = uniform(2, 5, rgb(9, 9, 9));
    // Modes 2 to 6 all blacken the second column of a two-column picture.
    for (int mode = 2; mode <= 6; ++mode) {
        Picture p = twoColumns;
        filter(p, mode, kNoKernel, 0, 1.0f, 1.0f);
        for (int y = 0; y < 5; ++y) EXPECT_EQ(p.get32(1, y) & 0xFFFFFF, 0u) << "mode " << mode;
    }
    // A picture of one row whose memory ends with it.
    Picture oneRow(7, 1);
    oneRow.fill(rgb(50, 60, 70));
    EXPECT_EQ(filter(oneRow, 2, kNoKernel, 0, 1.0f, 1.0f), 1);
    EXPECT_EQ(oneRow.get32(3, 0) & 0xFFFFFF, 0u);
}

TEST(PrismaticaFilter, SixteenBitPicturesKeepFiveBitChannels) {
    Picture p(4, 4, 16, 2);
    p.fill(0xFFFF);
    filter(p, 2, kNoKernel, 0, 1.0f, 1.0f);
    // Format 2: a picture of 0xFFFF comes back as 0xFFDF, with only bit 5 cleared.
    EXPECT_EQ(p.get16(1, 1), 0xFFDF) << "565: the lowest green bit is 0";
    Picture q(4, 4, 16, 1);
    q.fill(0x7FFF);
    filter(q, 2, kNoKernel, 0, 1.0f, 1.0f);
    // Format 1 keeps 0x7FFF, so its five-bit channels come through the average at full value.
    EXPECT_EQ(q.get16(2, 2), 0x7FFF);
}

TEST(PrismaticaFilter, WithoutWorkingMemoryThePictureIsUnchanged) {
    Picture p(4, 4);
    p.randomize(9);
    const Picture before = p;
    // With failAllocation(0) and then (1), the filter returns -1 each time, and the picture still
    // matches its copy afterwards.
    fxExports().failAllocation(0);
    EXPECT_EQ(filter(p, 2, kNoKernel, 0, 1.0f, 1.0f), -1);
    fxExports().failAllocation(1);
    EXPECT_EQ(filter(p, 2, kNoKernel, 0, 1.0f, 1.0f), -1);
    // failAllocation(-1) lets allocations succeed again before the comparison and the later tests.
    fxExports().failAllocation(-1);
    EXPECT_TRUE(p.samePixels(before));
}
