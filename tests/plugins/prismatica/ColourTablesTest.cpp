// The fixed-point HSV conversions and the lookup tables built from them.

#include "PrismaticaWorld.h"

namespace {

struct Hsv {
    int h, s, v;
};

}  // namespace

TEST(PrismaticaColourTables, RgbToHsvPinsHueSectorsTiesAndRounding) {
    struct Case {
        int r, g, b;
        Hsv expected;
    } cases[] = {
        {256, 0, 0, {0, 256, 256}},       {0, 256, 0, {30720, 256, 256}},    {0, 0, 256, {61440, 256, 256}},
        {256, 256, 0, {15360, 256, 256}}, {256, 0, 256, {76800, 256, 256}},  {0, 256, 256, {46080, 256, 256}},
        {128, 128, 128, {0, 0, 128}},     {0, 0, 0, {0, 0, 0}},              {255, 0, 1, {92160 - 60, 256, 255}},
    };
    // RGB, saturation and value run to 256, and each sixth of the hue circle is 15360 units. So
    // red is 0, yellow 15360, green 30720, cyan 46080, blue 61440, magenta 76800 and a full turn
    // 92160. (255, 0, 1) lies just short of the turn at 92100, and greys get hue and saturation 0.
    for (const Case& c : cases) {
        Hsv out{};
        fxExports().rgbToHsv(c.r, c.g, c.b, &out.h, &out.s, &out.v);
        EXPECT_EQ(out.h, c.expected.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(out.s, c.expected.s) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(out.v, c.expected.v) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(PrismaticaColourTables, HsvToRgbPinsAFullTurnAsMagenta) {
    struct Case {
        Hsv in;
        int r, g, b;
    } cases[] = {
        {{0, 256, 256}, 256, 0, 0},       {{92159, 256, 256}, 256, 0, 1}, {{92160, 256, 256}, 256, 0, 256},
        {{15360, 128, 200}, 200, 200, 100}, {{12345, 0, 77}, 77, 77, 77},
    };
    // Hue 92159 is still red with blue 1, but exactly 92160 gives magenta, not a wrap back to red.
    // Saturation 128 at value 200 halves the weakest channel to 100, and saturation 0 gives grey.
    for (const Case& c : cases) {
        int r, g, b;
        fxExports().hsvToRgb(&r, &g, &b, c.in.h, c.in.s, c.in.v);
        EXPECT_EQ(r, c.r) << c.in.h;
        EXPECT_EQ(g, c.g) << c.in.h;
        EXPECT_EQ(b, c.b) << c.in.h;
    }
}

TEST(PrismaticaColourTables, TablesHoldPackedEntriesAndAreBuiltOnce) {
    Exports& lib = fxExports();
    // Kind 33 is indexed by 5-bit hue, saturation and value at shifts 10, 5 and 0.
    const uint32_t* toRgb = lib.hsvToRgbTable(33);
    ASSERT_NE(toRgb, nullptr);
    EXPECT_EQ(hex(toRgb[(0 << 10) | (31 << 5) | 31]), hex(0xFF0000));
    EXPECT_EQ(hex(toRgb[(31 << 10) | (31 << 5) | 31]), hex(0xFF00FF)) << "the top hue index is a full turn";
    const uint32_t* toHsv = lib.rgbToHsvTable(3);
    ASSERT_NE(toHsv, nullptr);
    // For kind 3, entry 31 << 10 is 0x3FF, hue index 0 with saturation and value 31. Entry 31 << 5
    // has hue index 10, and entry 0x7FFF has saturation 0 and value 31.
    EXPECT_EQ(hex(toHsv[31 << 10]), hex(0x3FF));
    EXPECT_EQ(hex(toHsv[31 << 5]), hex(0x2BFF));
    EXPECT_EQ(hex(toHsv[0x7FFF]), hex(0x1F));
    int highestHue = 0;
    // The hue index is bits 10 to 14 of each entry.
    for (int i = 0; i < 32768; ++i) highestHue = std::max<int>(highestHue, (toHsv[i] >> 10) & 31);
    EXPECT_EQ(highestHue, 30) << "no RGB colour reaches the top hue index";
    EXPECT_EQ(lib.rgbToHsvTable(3), toHsv) << "asked twice, built once";
    for (char kind : {4, 6, 49, 50, -1}) {
        EXPECT_EQ(lib.rgbToHsvTable(kind), nullptr) << int(kind);
        EXPECT_EQ(lib.hsvToRgbTable(kind), nullptr) << int(kind);
    }
}

TEST(PrismaticaColourTables, TheAsciiArtSetHoldsTheGeneralValuesInSlotsOfItsOwn) {
    Exports& lib = fxExports();
    const uint32_t* general = lib.rgbToHsvTable(1);
    const uint32_t* ascii = lib.asciiRgbToHsvTable(20);
    ASSERT_NE(general, nullptr);
    ASSERT_NE(ascii, nullptr);
    EXPECT_NE(general, ascii);
    // Every 97th entry of kind 1 must match kind 20's separate copy. The back tables are read up
    // to 1 << 21 entries, sampled every 4099.
    for (int i = 0; i < 32768; i += 97) EXPECT_EQ(general[i], ascii[i]) << i;
    const uint32_t* generalBack = lib.hsvToRgbTable(1);
    const uint32_t* asciiBack = lib.asciiHsvToRgbTable(20);
    ASSERT_NE(asciiBack, nullptr);
    for (int i = 0; i < (1 << 21); i += 4099) EXPECT_EQ(generalBack[i], asciiBack[i]) << i;
    EXPECT_EQ(lib.asciiRgbToHsvTable(3), nullptr) << "a general kind is no ASCII art kind";
}

TEST(PrismaticaColourTables, FreedTablesAreBuiltAgainAndAFailedBuildIsRetried) {
    Exports& lib = fxExports();
    ASSERT_NE(lib.rgbToHsvTable(2), nullptr);
    lib.freeTables();
    // failAllocation(0) makes the rebuild fail: the table stays absent and the failure is
    // recorded, and after failAllocation(-1) the next request builds it.
    lib.failAllocation(0);
    EXPECT_EQ(lib.rgbToHsvTable(2), nullptr) << "no memory, no table";
    EXPECT_TRUE(lib.allocationFailed());
    lib.failAllocation(-1);
    const uint32_t* again = lib.rgbToHsvTable(2);
    ASSERT_NE(again, nullptr);
    // Kind 2 packs 6-bit fields at shifts 12 and 6, so entry 31 << 10 holds hue 0 with saturation
    // and value 63.
    EXPECT_EQ(again[31 << 10], (0u << 12) | (63u << 6) | 63u);
}
