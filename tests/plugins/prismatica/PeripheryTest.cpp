// The old movie, motion blur and rotating cube effects.

#include "PrismaticaWorld.h"

namespace {

uint32_t grey(int v) { return rgb(v, v, v); }

// The default mask compares all 32 bits, so alpha must match too; for example, counting 0 finds
// only fully zero pixels.
int countPixels(const Picture& p, uint32_t value, uint32_t mask = 0xFFFFFFFF) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) n += (p.at(x, y) & mask) == value;
    return n;
}

// Sets the time of the shared effect context, which effects made next start from.
void setContextTime(long time) {
    Picture any(1, 1), sink(1, 1);
    Running clock("RGBControl", any.bm(), sink.bm());
    clock.render(params(), any.bm(), time);
}

}  // namespace

TEST(PrismaticaOldMovie, RenewsAtFifteenFramesASecondFromItsFirstRender) {
    Picture source(16, 8), destination(16, 8);
    source.fill(grey(128));
    Running effect("OldMovieClean", source.bm(), destination.bm());
    std::vector<long> renewals;
    Picture last = destination;
    // Renders come every 25, from the first one at 25. The expected renewals at 25, 100, 175 and
    // 250 are the first renders at or past each 1000/15 = 66.7 interval.
    for (long t = 25; t <= 250; t += 25) {
        effect.render(params(), source.bm(), t);
        if (!destination.samePixels(last)) renewals.push_back(t);
        last = destination;
    }
    EXPECT_EQ(renewals, (std::vector<long>{25, 100, 175, 250}));
}

TEST(PrismaticaOldMovie, TintsGreysUpToTwoFiftyFourWithAlphaZero) {
    Picture source(32, 16), destination(32, 16);
    source.fill(0xFFFFFFFF);
    destination.fill(0xDEADBEEF);
    Running effect("OldMovieClean", source.bm(), destination.bm());
    effect.render(params(), source.bm(), 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t p = destination.get32(x, y);
            ASSERT_EQ(p >> 24, 0u) << x << "," << y;
            ASSERT_TRUE(red(p) == green(p) && green(p) == blue(p)) << hex(p);
            // With a white source the clean film gives greys from 200 to 254, and no pixel is
            // dust.
            ASSERT_GE(red(p), 200) << "a white picture stays light, without dust";
            ASSERT_LE(red(p), 254);
        }
}

TEST(PrismaticaOldMovie, TheDirtyFilmHasDustOnEveryRenewal) {
    Picture source(64, 48), destination(64, 48);
    source.fill(0xFFFFFFFF);
    Running effect("OldMovieDirty", source.bm(), destination.bm());
    // Renders are 100 apart, which is more than the 66.7 renewal interval, so every render is a
    // renewal and must leave at least one all-zero dust pixel.
    for (int renewal = 0; renewal < 10; ++renewal) {
        effect.render(params(), source.bm(), renewal * 100L);
        EXPECT_GE(countPixels(destination, 0), 1) << "renewal " << renewal;
    }
}

TEST(PrismaticaOldMovie, OtherDepths) {
    // The source and destination use 16-bit format 2, yet the output has a clear top bit and equal
    // 5-bit channels, as in 555.
    Picture source(8, 4, 16, 2), destination(8, 4, 16, 2);
    source.fill(0xFFFF);
    Running sixteen("OldMovieClean", source.bm(), destination.bm());
    sixteen.render(params(), source.bm(), 0);
    const uint16_t p = destination.get16(3, 2);
    EXPECT_EQ(p & 0x8000, 0) << "converted as 555";
    EXPECT_EQ((p >> 10) & 31, p & 31);
    EXPECT_EQ((p >> 5) & 31, p & 31);

    Picture bytes(4, 2, 8), negative(4, 2, 8);
    bytes.fill(0x30);
    Running eight("OldMovieDirty", bytes.bm(), negative.bm());
    eight.render(params(), bytes.bm(), 0);
    // 8-bit pictures become their negative: 0xFF - 0x30 = 0xCF.
    EXPECT_EQ(negative.at(2, 1), 0xCFu) << "8-bit pictures become their negative";
}

TEST(PrismaticaMotionBlur, TheAccumulationFollowsTheInputByAQuarterPerFrame) {
    Picture black(8, 8), white(8, 8), destination(8, 8);
    black.fill(0xFF000000);
    white.fill(0xFFFFFFFF);
    Running effect("MotionBlur", black.bm(), destination.bm());
    effect.render(params(), black.bm(), 0);
    EXPECT_EQ(hex(destination.get32(4, 4)), hex(0)) << "the first picture as it is, alpha 0";
    std::vector<int> climb;
    for (int i = 0; i < 40; ++i) {
        effect.render(params(), white.bm(), 40 * (i + 1));
        climb.push_back(red(destination.get32(4, 4)));
    }
    // Each frame moves a quarter of the way to the input: 255/4 gives 63, then 63 + (255-63)/4 =
    // 111. After 40 frames the value settles at 252, not 255.
    EXPECT_EQ(climb[0], 63);
    EXPECT_EQ(climb[1], 111);
    EXPECT_EQ(climb.back(), 252) << "strong blending settles at 252";
    EXPECT_EQ(destination.get32(0, 0) >> 24, 0u);
    for (int i = 0; i < 40; ++i) effect.render(params(), black.bm(), 2000 + 40 * i);
    // All 32 bits are compared, so the alpha byte must be 0 as well.
    EXPECT_EQ(destination.get32(4, 4), 0u) << "and falls back to black";
}

TEST(PrismaticaMotionBlur, SixteenBitPicturesBlendInTheirOwnLayout) {
    for (int format : {1, 2}) {
        Picture black(4, 4, 16, format), white(4, 4, 16, format), destination(4, 4, 16, format);
        white.fill(format == 1 ? 0x7FFF : 0xFFFF);
        Running effect("MotionBlur", black.bm(), destination.bm());
        effect.render(params(), black.bm(), 0);
        effect.render(params(), white.bm(), 40);
        // A quarter of full white in each layout: 31/4 = 7 for the 5-bit channels, and 63/4 = 15
        // for the 6-bit green of format 2.
        const uint16_t expected = format == 1 ? (7 << 10) | (7 << 5) | 7 : (7 << 11) | (15 << 5) | 7;
        EXPECT_EQ(destination.get16(1, 1), expected) << "format " << format;
    }
}

TEST(PrismaticaCube, FliesInAndComesToRestAsThePicture) {
    Picture source(64, 48), destination(64, 48);
    source.randomize(21);
    setContextTime(10000);
    Running effect("Cube3D", source.bm(), destination.bm());
    // The start time is 10000, so this render is at elapsed 0 with the cube far away; over half
    // the pixels are background 0.
    effect.render(params(), source.bm(), 10000);
    EXPECT_EQ(destination.get32(0, 0), 0u) << "far away, the corners are background";
    EXPECT_GT(countPixels(destination, 0), 64 * 48 / 2);
    effect.render(params(), source.bm(), 11000);
    const int halfWay = countPixels(destination, 0);
    EXPECT_GT(halfWay, 0);
    // At elapsed 2000 the flight is over and the front face is exactly the source; after that each
    // render is a plain copy.
    effect.render(params(), source.bm(), 12000);
    EXPECT_TRUE(destination.samePixels(source)) << "at rest the front face is the picture";
    destination.fill(0);
    effect.render(params(), source.bm(), 12040);
    EXPECT_TRUE(destination.samePixels(source)) << "then a plain copy";
}

TEST(PrismaticaCube, ACubeMadeBeforeAnyRenderFinishesAtAFirstLateRender) {
    Picture source(32, 32), destination(32, 32);
    source.randomize(22);
    setContextTime(0);
    Running effect("Cube3D", source.bm(), destination.bm());
    // The start time is 0 and the first render comes at 2500, so the flight is already over at the
    // first frame.
    effect.render(params(), source.bm(), 2500);
    EXPECT_TRUE(destination.samePixels(source));
}

TEST(PrismaticaCube, TheConstantCubeKeepsTurning) {
    Picture source(64, 48), destination(64, 48);
    source.fill(0xFFFFFFFF);
    setContextTime(0);
    Running effect("Cube3DConstant", source.bm(), destination.bm());
    effect.render(params(), source.bm(), 500);
    const Picture first = destination;
    EXPECT_EQ(destination.get32(0, 0), 0u);
    EXPECT_GT(countPixels(destination, 0xFFFFFFFF), 64 * 48 / 10) << "a face shows the picture";
    // A second render at the same time must give the same picture; only a later time turns the
    // cube.
    effect.render(params(), source.bm(), 500);
    EXPECT_TRUE(destination.samePixels(first)) << "no time, no turn";
    effect.render(params(), source.bm(), 1500);
    EXPECT_FALSE(destination.samePixels(first));
}

TEST(PrismaticaCube, AFlatDestinationShowsNothingUntilTheFlightEnds) {
    Picture source(20, 1), destination(20, 1);
    source.fill(0xFFFFFFFF);
    destination.fill(0x55555555);
    setContextTime(0);
    Running effect("Cube3D", source.bm(), destination.bm());
    // Every pixel of a one-row destination is cleared to background during the flight, which
    // overwrites the 0x55 fill; after the flight the output is a copy of the source.
    effect.render(params(), source.bm(), 100);
    EXPECT_EQ(countPixels(destination, 0), 20);
    effect.render(params(), source.bm(), 3000);
    effect.render(params(), source.bm(), 3040);
    EXPECT_TRUE(destination.samePixels(source));
}
