// The Tintara colour filter: the six modes at 32 and 16 bits, the smoothing
// and the channel filter.

#include "PrismaticaWorld.h"

namespace {

// Equal channels, so reading red alone gives the channel value back.
uint32_t grey(int v) { return rgb(v, v, v); }

// Renders one row of greys at time 0 and returns each output pixel's red, so {0, 64} through
// Solarize at 255 gives {0, 180}. The effect ends when the function returns.
std::vector<int> channelsThrough(const char* name, int intensity, const std::vector<int>& values) {
    const int n = static_cast<int>(values.size());
    Picture source(n, 1), destination(n, 1);
    for (int i = 0; i < n; ++i) source.set32(i, 0, grey(values[i]));
    Running effect(name, source.bm(), destination.bm());
    effect.render(params(intensity), source.bm(), 0);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(red(destination.get32(i, 0)));
    return out;
}

// A defaulted record with the channel filter on. Each destination channel takes the source its
// number selects; in the cases below, 1 to 3 pick red, green and blue, and 4 picks grey.
tintara_effect_datas channelRecord(int red, int green, int blue) {
    tintara_effect_datas record{};
    record.SetDefaultValuesIfNeeded(nullptr);
    record.channelFilter = 1;
    record.channelSource[0] = static_cast<int8_t>(red);
    record.channelSource[1] = static_cast<int8_t>(green);
    record.channelSource[2] = static_cast<int8_t>(blue);
    return record;
}

// One render of the colour filter with a record of the test's.
void renderRecord(const tintara_effect_datas& record, Picture& source, Picture& destination, int parameter = 0) {
    // Running adopts the handle, so the effect ends when this helper returns. ASSERT_TRUE here
    // returns from the helper only, not from the test.
    Running effect(fxExports().startTintara(&record, source.bm(), destination.bm()));
    ASSERT_TRUE(effect);
    effect.render(params(parameter), source.bm(), 0);
}

}  // namespace

TEST(PrismaticaTintara, SolarizeAndPosterizeCurvesAtThirtyTwoBits) {
    struct Case {
        const char* name;
        int intensity;
        std::vector<int> in, out;
    } cases[] = {
        {"Solarize", 255, {0, 64, 127, 128, 255}, {0, 180, 254, 254, 0}},
        {"Inverse Solarize", 255, {0, 64, 127, 128, 255}, {255, 179, 1, 1, 255}},
        {"Posterize", 255, {0, 127, 128, 130, 131, 255}, {0, 0, 253, 253, 255, 255}},
        {"Posterize", 32, {0, 15, 16, 45, 46, 241, 242, 255}, {0, 0, 30, 30, 60, 240, 255, 255}},
        {"Saturate Quantize", 32, {0, 31, 32, 94, 95, 157, 158, 220, 221, 224, 225, 255},
         {126, 126, 189, 189, 252, 252, 59, 59, 122, 122, 255, 255}},
        {"Saturate Quantize", 255, {0, 32, 95, 158, 221, 225}, {248, 55, 118, 181, 244, 255}},
    };
    // In the Posterize case at 32, inputs 0 to 15 stay 0, 16 to 45 become 30 and 46 becomes 60, so
    // levels sit about 30 apart.
    for (const Case& c : cases) EXPECT_EQ(channelsThrough(c.name, c.intensity, c.in), c.out) << c.name << " at " << c.intensity;
}

TEST(PrismaticaTintara, LowIntensitiesCopyThePicture) {
    Picture source(4, 1), destination(4, 1);
    // Greys 0, 60, 120 and 180 with alpha 0xAB. samePixels compares all 32 bits, so a pass that
    // copies must keep alpha too.
    source.paint([](int x, int) { return 0xAB000000u | grey(x * 60); });
    struct Case {
        const char* name;
        int intensity;
    } cases[] = {{"Solarize", 0}, {"Solarize", 1}, {"Posterize", 31}, {"Saturate Quantize", 0}, {"Posterize Hue", 51}};
    for (const Case& c : cases) {
        // Cleared before each case so a copy can be told from a leftover.
        destination.fill(0);
        Running effect(c.name, source.bm(), destination.bm());
        effect.render(params(c.intensity), source.bm(), 0);
        EXPECT_TRUE(destination.samePixels(source)) << c.name << " at " << c.intensity;
    }
}

TEST(PrismaticaTintara, HueModesRebuildEveryPixelFromFiveBitHsv) {
    struct Case {
        const char* name;
        int intensity;
        uint32_t in, out;
    } cases[] = {
        {"Posterize Hue", 52, rgb(255, 0, 0), rgb(255, 0, 0)},
        {"Posterize Hue", 101, grey(128), grey(122)},
        {"Vivra Special FX", 0, rgb(255, 0, 0), rgb(255, 0, 255)},
        {"Vivra Special FX", 0, rgb(0, 255, 0), rgb(255, 0, 255)},
        {"Vivra Special FX", 0, grey(128), grey(122)},
    };
    // The input carries alpha 0xFF but the expected words have a zero top byte, and hex compares
    // whole words, so these modes also rewrite alpha.
    for (const Case& c : cases) {
        Picture source(1, 1), destination(1, 1);
        source.set32(0, 0, 0xFF000000u | c.in);
        Running effect(c.name, source.bm(), destination.bm());
        effect.render(params(c.intensity), source.bm(), 0);
        EXPECT_EQ(hex(destination.get32(0, 0)), hex(c.out)) << c.name << " of " << hex(c.in);
    }
}

TEST(PrismaticaTintara, SixteenBitCurvesStayInsideTheirFields) {
    struct Case {
        const char* name;
        int intensity, format;
        uint16_t in, out;
    } cases[] = {
        {"Solarize", 255, 1, (1 << 10) | (7 << 5) | 13, (3 << 10) | (20 << 5) | 30},
        {"Solarize", 255, 1, (16 << 10) | (31 << 5) | 0, (30 << 10) | (0 << 5) | 0},
        {"Solarize", 255, 2, (1 << 11) | (7 << 6) | 13, (3 << 11) | (20 << 6) | 30},
        {"Saturate Quantize", 32, 1, 0, (15 << 10) | (15 << 5) | 15},
        {"Saturate Quantize", 32, 1, (8 << 10) | (23 << 5) | 31, (30 << 10) | (31 << 5) | 31},
        {"Saturate Quantize", 32, 2, (23 << 11) | (23 << 6) | 23, (31 << 11) | (31 << 6) | 31},
    };
    // Format 1 holds fields at bits 10, 5 and 0 and format 2 at bits 11, 6 and 0. Solarize turns
    // fields 1, 7, 13 into 3, 20, 30 in either layout.
    for (const Case& c : cases) {
        Picture source(1, 1, 16, c.format), destination(1, 1, 16, c.format);
        source.set16(0, 0, c.in);
        Running effect(c.name, source.bm(), destination.bm());
        effect.render(params(c.intensity), source.bm(), 0);
        EXPECT_EQ(destination.get16(0, 0), c.out) << c.name << " format " << c.format << " of " << std::hex << c.in;
    }
}

TEST(PrismaticaTintara, SmoothNamesAverageTheNeighboursOfThePassResult) {
    Picture source(3, 3), destination(3, 3);
    int v = 0;
    // v rises by 20 in row order, so the nine pixels hold 20 to 180 and the centre holds 100.
    source.paint([&v](int, int) { return grey(v += 20); });
    Running effect("Solarize Smooth", source.bm(), destination.bm());
    effect.render(params(0), source.bm(), 0);
    // Intensity 0 makes the pass a copy, and the centre becomes the mean of its eight neighbours,
    // itself left out: 760 / 8 = 95. Every border pixel is expected to come out 0.
    const int sum = 20 + 40 + 60 + 80 + 120 + 140 + 160 + 180;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(hex(destination.get32(x, y) & 0xFFFFFF), hex(x == 1 && y == 1 ? grey(sum / 8) : 0)) << x << "," << y;
}

TEST(PrismaticaTintara, RecordsWithoutAModeDrawNothingButMaySmooth) {
    Picture source(3, 3), destination(3, 3);
    source.fill(grey(90));
    tintara_effect_datas record{};
    record.SetDefaultValuesIfNeeded(nullptr);
    // With filterMode 0 nothing is drawn, so the grey 40 already in the destination stays.
    record.filterMode = 0;
    destination.fill(grey(40));
    renderRecord(record, source, destination);
    EXPECT_EQ(destination.get32(1, 1), grey(40));
    // With smoothing on, the centre averages eight neighbours of 40 and stays 40, while the corner
    // becomes 0. Alpha is masked off in these checks.
    record.smoothOutput = 1;
    renderRecord(record, source, destination);
    EXPECT_EQ(destination.get32(1, 1) & 0xFFFFFF, grey(40));
    EXPECT_EQ(destination.get32(0, 0) & 0xFFFFFF, 0u);
}

TEST(PrismaticaTintara, ChannelFilterRoutesSourcesThroughItsTables) {
    struct Case {
        const char* what;
        int sources[3];
        int intensity[3];
        int quantize[3];
        int invert[3];
        uint32_t in, out;
    } cases[] = {
        {"identity tables, full intensity", {1, 2, 3}, {100, 100, 100}, {0, 0, 0}, {0, 0, 0}, 0xFFFFFFFF, grey(254)},
        {"identity tables, small values", {1, 2, 3}, {100, 100, 100}, {0, 0, 0}, {0, 0, 0}, rgb(0x11, 0x22, 0x33),
         rgb(0x10, 0x21, 0x32)},
        {"grey of white", {4, 4, 4}, {101, 101, 101}, {0, 0, 0}, {0, 0, 0}, rgb(255, 255, 255), grey(253)},
        {"grey of blue", {4, 2, 3}, {101, 101, 101}, {0, 0, 0}, {0, 0, 0}, rgb(0, 0, 255), rgb(42, 0, 255)},
        {"swapped sources", {3, 1, 2}, {101, 101, 101}, {0, 0, 0}, {0, 0, 0}, rgb(10, 20, 30), rgb(30, 10, 20)},
        {"red quantised by 4, low", {1, 2, 3}, {101, 101, 101}, {2, 0, 0}, {0, 0, 0}, rgb(2, 2, 2), rgb(0, 2, 2)},
        {"red quantised by 4, up", {1, 2, 3}, {101, 101, 101}, {2, 0, 0}, {0, 0, 0}, rgb(3, 3, 3), rgb(4, 3, 3)},
        {"red quantised by 4, top", {1, 2, 3}, {101, 101, 101}, {2, 0, 0}, {0, 0, 0}, rgb(254, 255, 0), rgb(252, 255, 0)},
        {"exponents above 9 are 9", {1, 2, 3}, {101, 101, 101}, {12, 9, 0}, {0, 0, 0}, rgb(1, 0, 1), rgb(255, 0, 1)},
        {"inverted red", {1, 2, 3}, {100, 100, 100}, {1, 0, 0}, {1, 0, 0}, 0xFF000000, rgb(255, 0, 0)},
        {"intensity 0", {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, rgb(200, 100, 50), 0},
        {"negative intensity", {1, 2, 3}, {-5, 100, 100}, {0, 0, 0}, {0, 0, 0}, rgb(1, 0, 0), rgb(255, 0, 0)},
    };
    // Sets each channel's intensity, quantize exponent and inversion, then renders one pixel.
    // Exponent 2 gives steps of 4, so red 2 becomes 0, 3 becomes 4 and 254 becomes 252; exponent
    // 12 acts as 9.
    for (const Case& c : cases) {
        tintara_effect_datas record = channelRecord(c.sources[0], c.sources[1], c.sources[2]);
        for (int k = 0; k < 3; ++k) {
            record.channelIntensity[k] = c.intensity[k];
            record.quantizeBits[k] = static_cast<int8_t>(c.quantize[k]);
            record.invertChannel[k] = static_cast<uint8_t>(c.invert[k]);
        }
        Picture source(1, 1), destination(1, 1);
        source.set32(0, 0, c.in);
        renderRecord(record, source, destination);
        // hex compares the whole word, so alpha counts: intensity 0 gives 0, and full-intensity
        // white loses its alpha.
        EXPECT_EQ(hex(destination.get32(0, 0)), hex(c.out)) << c.what;
    }
}

TEST(PrismaticaTintara, ChannelFilterOnSixteenBitsAndBadSelectors) {
    struct Case {
        int format;
        uint16_t in, out;
    } cases[] = {{2, 0xFFFF, 0xFFDF}, {1, 0xFFFF, 0x7FFF}, {2, (3 << 11) | (5 << 6) | 7, (3 << 11) | (5 << 6) | 7}};
    // All-ones comes back as 0xFFDF in format 2 and 0x7FFF in format 1. Small format 2 fields pass
    // through unchanged at intensity 101.
    for (const Case& c : cases) {
        tintara_effect_datas record = channelRecord(1, 2, 3);
        for (int32_t& intensity : record.channelIntensity) intensity = 101;
        Picture source(1, 1, 16, c.format), destination(1, 1, 16, c.format);
        source.set16(0, 0, c.in);
        renderRecord(record, source, destination);
        EXPECT_EQ(destination.get16(0, 0), c.out) << "format " << c.format << " of " << std::hex << c.in;
    }
    // Selectors 0 and 5 lie outside 1 to 4, and the destination must keep its marker word whether
    // the bad selector is green's or red's.
    for (int green : {0, 5}) {
        Picture source(1, 1), destination(1, 1);
        source.set32(0, 0, grey(99));
        destination.set32(0, 0, 0x0BADF00D);
        renderRecord(channelRecord(1, green, 3), source, destination);
        EXPECT_EQ(destination.get32(0, 0), 0x0BADF00Du) << "green selector " << green;
        renderRecord(channelRecord(green, 2, 3), source, destination);
        EXPECT_EQ(destination.get32(0, 0), 0x0BADF00Du) << "red selector " << green;
    }
}

TEST(PrismaticaTintara, DepthsOtherThanSixteenAndThirtyTwoAreLeftAlone) {
    Picture source(4, 2, 8), destination(4, 2, 8);
    source.fill(0x40);
    destination.fill(0x77);
    Running effect("Solarize Smooth", source.bm(), destination.bm());
    ASSERT_TRUE(effect);
    effect.render(params(255), source.bm(), 0);
    // get16 reads the first two bytes of the 8-bit destination, which must both still be 0x77
    // after a full-intensity render.
    EXPECT_EQ(destination.get16(0, 0), 0x7777);
}
