// Golden values of the colour control, levels, stroboscope and colour
// cycling effects.

#include "PrismaticaWorld.h"

namespace {

uint32_t grey(int v) { return rgb(v, v, v); }

// Renders `name` once over a row of pictures of the given channel values and
// returns the output channel (red) of each.
std::vector<int> throughEffect(const char* name, EffectParameters p, const std::vector<int>& values, long time = 0) {
    const int n = static_cast<int>(values.size());
    Picture source(n, 1), destination(n, 1);
    // Opaque alpha on each source pixel; only red is returned, after checking that the output
    // stays grey.
    for (int i = 0; i < n; ++i) source.set32(i, 0, 0xFF000000u | grey(values[i]));
    Running effect(name, source.bm(), destination.bm());
    effect.render(p, source.bm(), time);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        const uint32_t q = destination.get32(i, 0);
        EXPECT_EQ(red(q), green(q)) << name;
        EXPECT_EQ(red(q), blue(q)) << name;
        out.push_back(red(q));
    }
    return out;
}

}  // namespace

TEST(PrismaticaColourControl, BrightnessAndContrastCurves) {
    struct Case {
        int brightness, contrast;
        std::vector<int> in, out;
    } cases[] = {
        {128, 128, {0, 1, 100, 200, 255}, {0, 1, 100, 200, 255}},
        {128, 255, {0, 1, 100, 150, 171, 172, 255}, {0, 0, 45, 192, 254, 255, 255}},
        {128, 0, {0, 128, 255}, {85, 128, 170}},
        {255, 128, {0, 127, 128, 255}, {127, 254, 255, 255}},
        {0, 128, {0, 127, 128, 255}, {0, 0, 0, 127}},
    };
    // 128/128 is the identity. Contrast 255 steepens the curve, so 171 gives 254 and 172
    // saturates, while contrast 0 squeezes 0..255 into 85..170. Brightness 255 adds 127 (0 to 127,
    // 128 to 255), and brightness 0 takes 128 off, clamping at 0.
    for (const Case& c : cases)
        EXPECT_EQ(throughEffect("Brightness Contrast", params(c.brightness, c.contrast), c.in), c.out)
            << c.brightness << "/" << c.contrast;
}

TEST(PrismaticaColourControl, GainsKeepTwoFiftyFiveGivesTwoFiftyFour) {
    Picture source(2, 1), destination(2, 1);
    source.set32(0, 0, 0xFF000000u | rgb(200, 100, 50));
    source.set32(1, 0, 0xFFFFFFFFu);
    Running gains("RGBControl", source.bm(), destination.bm());
    // With gains 255, 128 and 0, red 200 becomes 199, green 100 halves to 50 and blue drops to 0.
    gains.render(params(255, 128, 0), source.bm(), 0);
    EXPECT_EQ(hex(destination.get32(0, 0)), hex(rgb(199, 50, 0)));
    gains.render(defaultsOf("RGBControl"), source.bm(), 0);
    EXPECT_EQ(hex(destination.get32(1, 0)), hex(rgb(254, 254, 254))) << "alpha 0, white at full gain is 254";

    Running inverse("RGBControl Inverse", source.bm(), destination.bm());
    // Zero gains on the inverse give all 32 bits set, alpha included.
    inverse.render(params(0, 0, 0), source.bm(), 0);
    EXPECT_EQ(hex(destination.get32(0, 0)), hex(0xFFFFFFFF));
    Running inverseContrast("Brightness Contrast Inverse", source.bm(), destination.bm());
    inverseContrast.render(params(128, 128), source.bm(), 0);
    EXPECT_EQ(hex(destination.get32(0, 0)), hex(~rgb(200, 100, 50)));
}

TEST(PrismaticaColourControl, SixteenBitPicturesAreLeftAlone) {
    Picture source(3, 3, 16, 1), destination(3, 3, 16, 1);
    source.fill(0x1234);
    // The destination is prefilled with a different value, so an untouched 16-bit picture shows.
    destination.fill(0x4321);
    Running effect("RGBControl", source.bm(), destination.bm());
    effect.render(params(10, 10, 10), source.bm(), 0);
    EXPECT_EQ(destination.get16(1, 1), 0x4321);
}

TEST(PrismaticaLevels, CurvesOnThirtyTwoBitPictures) {
    struct Case {
        const char* name;
        EffectParameters p;
        std::vector<int> in, out;
    } cases[] = {
        {"Brightness Contrast XT", params(0, 255, 128), {0, 100, 200}, {0, 100, 200}},
        {"CONTRAST_BRIGHTNESS old", params(), {0, 40, 128, 220}, {0, 0, 152, 255}},
        {"Brightness Contrast XT", params(200, 100, 128), {0, 100, 150, 151, 255}, {0, 0, 0, 255, 255}},
    };
    // XT at 0/255/128 leaves values alone. The old effect's defaults crush 40 to 0, lift 128 to
    // 152 and clip 220 to 255. XT at 200/100/128 is a hard threshold between 150 and 151.
    for (const Case& c : cases) EXPECT_EQ(throughEffect(c.name, c.p, c.in), c.out) << c.name;
    // A 1 x 1 black picture through the inverse's defaults comes out with every bit set.
    Picture black(1, 1), out(1, 1);
    Running inverse("Contrast Brightness XT Inverse", black.bm(), out.bm());
    inverse.render(defaultsOf("Contrast Brightness XT Inverse"), black.bm(), 0);
    EXPECT_EQ(hex(out.get32(0, 0)), hex(0xFFFFFFFF));
}

TEST(PrismaticaLevels, SixteenBitPicturesGoThroughAWholePixelTable) {
    struct Case {
        const char* name;
        int format;
        uint16_t in, out;
    } cases[] = {
        {"CONTRAST_BRIGHTNESS old", 1, (16 << 10) | (16 << 5) | 16, (19 << 10) | (19 << 5) | 19},
        {"CONTRAST_BRIGHTNESS old", 1, 0, 0},
        {"Brightness Contrast XT", 2, 0x0020, 0x0000},
        {"Contrast_Bright_Invert old", 1, 0, 0xFFFF},
    };
    for (const Case& c : cases) {
        // With fields at shifts 10 and 5, the first row turns 16 per 5-bit channel into 19, while
        // black stays black and the inverting one turns 0 into 0xFFFF.
        Picture source(1, 1, 16, c.format), destination(1, 1, 16, c.format);
        source.set16(0, 0, c.in);
        Running effect(c.name, source.bm(), destination.bm());
        effect.render(defaultsOf(c.name), source.bm(), 0);
        EXPECT_EQ(destination.get16(0, 0), c.out) << c.name << " " << std::hex << c.in;
    }
}

TEST(PrismaticaStroboscope, HueColoursAndTempo) {
    struct Colour {
        int hue, r, g, b;
    } colours[] = {{0, 255, 255, 255}, {1, 255, 6, 0}, {85, 0, 255, 0}, {128, 0, 253, 255}, {255, 255, 0, 255}};
    for (const Colour& c : colours) {
        int r = -1, g = -1, b = -1;
        // r, g and b start at -1, so a channel the call skips shows up. Hue 0 is white rather than
        // red, 85 is pure green and 255 is magenta.
        fx().GetStroboscopeColor(c.hue, r, g, b);
        EXPECT_EQ(r, c.r) << "hue " << c.hue;
        EXPECT_EQ(g, c.g) << "hue " << c.hue;
        EXPECT_EQ(b, c.b) << "hue " << c.hue;
    }
    struct Tempo {
        int value;
        float bpm;
    } tempi[] = {{0, 30}, {64, 109}, {127, 120}, {128, 120}, {192, 166}, {255, 480}, {-40, 30}, {900, 480}};
    // With a base of 120, values 127 and 128 give the base itself, 0 gives a quarter (30) and 255
    // gives four times (480). Values outside 0..255 clamp to those ends.
    for (const Tempo& t : tempi) EXPECT_EQ(fx().GetStroboscopeBPM(t.value, 120.0f), t.bpm) << "value " << t.value;
}

TEST(PrismaticaStroboscope, FlashesOncePerCycle) {
    // Black, one step above black, and white: the first two show the flash, while white reads 254
    // in every case.
    Picture source(3, 1), destination(3, 1);
    source.set32(0, 0, 0xFF000000u);
    source.set32(1, 0, 0xFF010101u);
    source.set32(2, 0, 0xFFFFFFFFu);
    struct Case {
        EffectParameters p;
        long time;
        uint32_t out[3];
    } cases[] = {
        {params(52, 0, 255), 0, {grey(0), grey(0), grey(254)}},
        {params(52, 0, 255), 499, {grey(0), grey(0), grey(254)}},
        {params(52, 0, 255), 600, {grey(253), grey(253), grey(254)}},
        {params(52, 0, 255), 601, {grey(254), grey(254), grey(254)}},
        {params(52, 0, 255), 1000, {grey(0), grey(0), grey(254)}},
        {params(52, 0, 1), 900, {grey(0), grey(0), grey(254)}},
        {params(255, 0, 255), 200, {grey(254), grey(254), grey(254)}},
        {params(255, 0, 255), 250, {grey(0), grey(0), grey(254)}},
        {params(52, 85, 255), 900, {rgb(0, 254, 0), rgb(0, 254, 0), rgb(0, 254, 0)}},
    };
    for (const Case& c : cases) {
        Running effect("Stroboscope", source.bm(), destination.bm());
        // Each case gets a fresh effect, and the output of the second render, time ms after the
        // first, is checked. Speed 52 is dark up to 499 ms, reads 253 at 600 and 254 at 601, and
        // is dark again at 1000. A third value of 1 stays dark at 900. Speed 255 is lit at 200 and
        // dark at 250. Hue 85 flashes green over all three pixels.
        effect.render(c.p, source.bm(), 10000);
        effect.render(c.p, source.bm(), 10000 + c.time);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hex(destination.get32(i, 0)), hex(c.out[i])) << "speed " << c.p.values[0] << " at " << c.time;
    }
}

TEST(PrismaticaColourCycling, FoldShiftScaleAndWidth) {
    Picture source(3, 1), destination(3, 1);
    source.set32(0, 0, 0xFF000000u | rgb(10, 100, 200));
    source.set32(1, 0, rgb(0, 0, 0));
    source.set32(2, 0, rgb(255, 128, 1));
    struct Case {
        const char* name;
        EffectParameters p;
        uint32_t out[3];
    } cases[] = {
        {"RGB Cycling Slow", params(128, 128, 128), {rgb(245, 155, 55), rgb(255, 255, 255), rgb(0, 127, 254)}},
        {"RGB Cycling Slow", params(0, 0, 0), {rgb(10, 100, 200), rgb(0, 0, 0), rgb(255, 128, 1)}},
        {"RGB Cycling Fast", params(128, 128, 128), {rgb(138, 228, 72), rgb(128, 128, 128), rgb(127, 0, 129)}},
    };
    for (const Case& c : cases) {
        Running effect(c.name, source.bm(), destination.bm());
        // At time 777, Slow at 128 gives 255 minus each channel (10 to 245, 200 to 55). Fast at
        // 128 adds 128 modulo 256 (200 to 72, 255 to 127). Slow at zero passes the picture
        // through.
        effect.render(c.p, source.bm(), 777);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(hex(destination.get32(i, 0)), hex(c.out[i])) << c.name << " pixel " << i;
    }

    Picture small(2, 2), big(4, 4);
    small.paint([](int x, int y) { return rgb(x * 100, y * 100, 7); });
    // A 2 x 2 source into a 4 x 4 destination: each source pixel must fill a 2 x 2 block.
    Running scaled("RGB Cycling Fast", small.bm(), big.bm());
    scaled.render(params(), small.bm(), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(hex(big.get32(x, y)), hex(small.get32(x / 2, y / 2))) << x << "," << y;

    Picture odd(5, 2), oddOut(5, 2);
    odd.fill(rgb(1, 2, 3));
    // 0xDEADBEEF marks pixels never written; the last pixel of the odd row must match the source
    // under the default parameters.
    oddOut.fill(0xDEADBEEF);
    Running wide("RGB Cycling Fast", odd.bm(), oddOut.bm());
    wide.render(params(), odd.bm(), 0);
    EXPECT_EQ(hex(oddOut.get32(4, 1)), hex(rgb(1, 2, 3))) << "the last pixel of an odd row";
}

TEST(PrismaticaColourCycling, SixteenBitPicturesCycleAsFiveFiveFive) {
    for (int format : {1, 2}) {
        Picture source(1, 1, 16, format), destination(1, 1, 16, format);
        // Channels 1, 2 and 3 with the top bit set come out as 17, 18 and 19 without it. In both
        // formats 16 is added to each 5-bit channel.
        source.set16(0, 0, 0x8000 | (1 << 10) | (2 << 5) | 3);
        Running effect("RGB Cycling Fast", source.bm(), destination.bm());
        effect.render(params(128, 128, 128), source.bm(), 0);
        EXPECT_EQ(destination.get16(0, 0), (17 << 10) | (18 << 5) | 19) << "format " << format;
    }
}
