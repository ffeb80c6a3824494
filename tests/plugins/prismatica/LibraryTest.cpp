// The effect library: the table of effects the host learns, the defaults, the
// factory and what a render passes to the effect.

#include <cstdlib>
#include <string>

#include "PrismaticaWorld.h"

namespace {

// Each row holds a name, four parameter names (empty when unused), the four default values, and
// how many parameters are named.
struct Row {
    const char* name;
    const char* parameters[4];
    int defaults[4];
    int count;
};

// The rows are in the plug-in's index order 0 to 28. The kaleidoscopes default their unnamed
// fourth slot to 128 while every other unused slot is 255.
const Row kTable[29] = {
    {"RGBControl", {"red", "green", "blue", ""}, {255, 255, 255, 255}, 3},
    {"Brightness Contrast", {"brightness", "contrast", "", ""}, {128, 128, 255, 255}, 2},
    {"RGBControl Inverse", {"red", "green", "blue", ""}, {255, 255, 255, 255}, 3},
    {"Brightness Contrast Inverse", {"brightness", "contrast", "", ""}, {128, 128, 255, 255}, 2},
    {"Brightness Contrast XT", {"Low", "Medium", "High", ""}, {0, 255, 128, 255}, 3},
    {"Contrast Brightness XT Inverse", {"Low", "Medium", "High", ""}, {0, 255, 128, 255}, 3},
    {"Stroboscope", {"Speed", "Hue", "Softness", ""}, {52, 0, 255, 255}, 3},
    {"RGB Cycling Slow", {"Red", "Green", "Blue", ""}, {128, 128, 128, 255}, 3},
    {"RGB Cycling Fast", {"Red", "Green", "Blue", ""}, {128, 128, 128, 255}, 3},
    {"Triangle Kaleido", {"Rotation", "Grid", "Scale", ""}, {128, 128, 128, 128}, 3},
    {"Cyclic Triangle Kaleido", {"", "", "", ""}, {255, 255, 255, 255}, 0},
    {"Square Kaleido", {"Rotation", "Grid", "Scale", ""}, {128, 128, 128, 128}, 3},
    {"Square Kaleido Cyclic", {"", "", "", ""}, {255, 255, 255, 255}, 0},
    {"Hexagon Kaleido", {"Rotation", "Grid", "Scale", ""}, {128, 128, 128, 128}, 3},
    {"Hexagon Kaleido Cyclic", {"", "", "", ""}, {255, 255, 255, 255}, 0},
    {"Lozenge Kaleido", {"Rotation", "Grid", "Scale", ""}, {128, 128, 128, 128}, 3},
    {"Lozenge Kaleido Cyclic", {"", "", "", ""}, {255, 255, 255, 255}, 0},
    {"Solarize", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Solarize Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Inverse Solarize", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Inverse Solarize Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Posterize", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Posterize Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Saturate Quantize", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Saturate Quantize Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Posterize Hue", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Posterize Hue Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Vivra Special FX", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
    {"Vivra Special FX Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}, 1},
};

Picture greyPicture(int width, int height, int grey) {
    Picture p(width, height);
    // Alpha is set to 0xFF, so grey 100 is 0xFF646464.
    p.fill(0xFF000000u | rgb(grey, grey, grey));
    return p;
}

}  // namespace

TEST(PrismaticaLibrary, ListsTheTwentyNineEffectsWithTheirParametersAndDefaultsInOrder) {
    ASSERT_EQ(fx().GetNumEffects(), 29);
    for (int i = 0; i < 29; ++i) {
        const Row& row = kTable[i];
        EffectDescription d{};
        // Preset to -1 so that a description which never sets the count fails the comparison.
        d.numParameters = -1;
        fx().GetEffectDescription(i, d);
        EXPECT_STREQ(d.name, row.name) << "row " << i;
        EXPECT_EQ(d.numParameters, row.count) << row.name;
        for (int k = 0; k < 4; ++k) EXPECT_STREQ(d.parameterNames[k], row.parameters[k]) << row.name << " parameter " << k;
        const EffectParameters p = defaultsOf(row.name);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p.values[k], row.defaults[k]) << row.name << " default " << k;
    }
}

TEST(PrismaticaLibrary, IndicesOutsideTheTableGiveEmptyNamesAndKeepTheCount) {
    // 29 is one past the last row, alongside a negative and a far index. The names come back empty
    // and the count stays at whatever the caller put there (9).
    for (int index : {29, -1, 1000}) {
        EffectDescription d{};
        d.name = "kept";
        d.numParameters = 9;
        fx().GetEffectDescription(index, d);
        EXPECT_STREQ(d.name, "") << index;
        for (const char* name : d.parameterNames) EXPECT_STREQ(name, "") << index;
        EXPECT_EQ(d.numParameters, 9) << index;
    }
}

TEST(PrismaticaLibrary, DefaultsAreLoggedAndUnlistedNamesGetTwoHundredFiftyFive) {
    clearConsole();
    EffectParameters p = defaultsOf("Stroboscope");
    // Values are logged as three zero-padded digits separated by " : ".
    EXPECT_TRUE(consoleHas("Default values for effect Stroboscope : 052 : 000 : 255 : 255 ")) << p.values[0];
    // AsciiArt1 can be started (see the next test) but has no row in the table, so every slot gets
    // 255 and a "No Default values" line is logged.
    p = defaultsOf("AsciiArt1");
    for (int v : p.values) EXPECT_EQ(v, 255);
    EXPECT_TRUE(consoleHas("!! -> No Default values for effect AsciiArt1"));
}

TEST(PrismaticaLibrary, StartsEveryNameItKnowsAndNothingElse) {
    Picture source(16, 16), destination(16, 16);
    source.randomize(3);
    // Besides table names this includes effects outside the table: AsciiArt, Cube3D, MotionBlur,
    // OldMovie and the two "old" contrast names.
    const char* startable[] = {"RGBControl", "Brightness Contrast", "Stroboscope", "Triangle Kaleido", "AsciiArt1",
                               "AsciiArt2", "Cube3D", "Cube3DConstant", "MotionBlur", "OldMovieClean",
                               "OldMovieDirty", "CONTRAST_BRIGHTNESS old", "Contrast_Bright_Invert old",
                               "Brightness Contrast XT", "Contrast Brightness XT Inverse", "Solarize Smooth"};
    for (const char* name : startable) {
        Running effect(name, source.bm(), destination.bm());
        EXPECT_TRUE(effect) << name;
    }
    // Matching is exact and case-sensitive: a lower-case name, an upper-case name, a trailing
    // space, the empty string and an unknown name are all refused.
    for (const char* name : {"brightness contrast", "RGBCONTROL", "Kaleidoscope", "", "Solarize "}) {
        Running effect(name, source.bm(), destination.bm());
        EXPECT_FALSE(effect) << "'" << name << "'";
    }
}

TEST(PrismaticaLibrary, TheTwoBrightnessContrastNamesAreDifferentEffects) {
    // At their defaults: the colour control leaves grey 100 alone, the levels
    // effect too, but at (100, 200) they part.
    Picture source = greyPicture(4, 4, 100);
    Picture a(4, 4), b(4, 4);
    Running colour("Brightness Contrast", source.bm(), a.bm());
    Running levels("Brightness Contrast XT", source.bm(), b.bm());
    // The same two parameters go to both effects, so any difference between a and b comes from the
    // effects themselves.
    colour.render(params(100, 200), source.bm(), 0);
    levels.render(params(100, 200), source.bm(), 0);
    EXPECT_NE(a.get32(1, 1), b.get32(1, 1));
}

TEST(PrismaticaLibrary, WithoutADestinationTheEffectDrawsOnItsSource) {
    Picture picture(4, 4);
    picture.fill(rgb(200, 100, 50));
    // With no destination the effect draws onto its source; rendering with a null input keeps that
    // same picture. The gains (255, 128, 0) turn (200, 100, 50) into 200*255/256 = 199,
    // 100*128/256 = 50 and 0.
    Running effect("RGBControl", picture.bm(), nullptr);
    ASSERT_TRUE(effect);
    effect.render(params(255, 128, 0), nullptr, 0);
    EXPECT_EQ(hex(picture.get32(2, 2)), hex(rgb(199, 50, 0)));
}

TEST(PrismaticaLibrary, EffectsThatReadOtherPixelsRefuseToDrawOnTheirSource) {
    Picture picture(16, 16);
    clearConsole();
    // Both forms are refused for effects that read other pixels: no destination at all, and a
    // destination that is the source bitmap itself.
    for (const char* name : {"Square Kaleido", "Cyclic Triangle Kaleido", "Cube3D", "AsciiArt1"}) {
        Running onItself(name, picture.bm(), nullptr);
        EXPECT_FALSE(onItself) << name;
        Running same(name, picture.bm(), picture.bm());
        EXPECT_FALSE(same) << name;
    }
    EXPECT_TRUE(consoleHas("Effect Square Kaleido cannot draw onto its own source"));
}

TEST(PrismaticaLibrary, ParametersReachTheEffectWithinZeroToTwoFiftyFive) {
    struct Case {
        int gain;
        int expected;  // of channel 200 through "RGBControl"
    } cases[] = {{255, 199}, {300, 199}, {65536 + 255, 199}, {65536, 199}, {-1, 0}, {-70000, 0}, {128, 100}};
    Picture source(2, 2), destination(2, 2);
    source.fill(rgb(200, 200, 200));
    Running effect("RGBControl", source.bm(), destination.bm());
    for (const Case& c : cases) {
        effect.render(params(c.gain, c.gain, c.gain), source.bm(), 0);
        EXPECT_EQ(red(destination.get32(0, 0)), c.expected) << "gain " << c.gain;
    }
}

TEST(PrismaticaLibrary, ParametersAnEffectDoesNotListAreItsDefaults) {
    // Slot 3 of the kaleidoscopes is their shear, unnamed in the table with
    // the default 128: whatever the caller leaves there, the picture is the same.
    Picture source(64, 48);
    source.randomize(11);
    Picture first(64, 48), second(64, 48);
    Running a("Square Kaleido", source.bm(), first.bm());
    Running b("Square Kaleido", source.bm(), second.bm());
    // Only slot 3 differs (0 and 255). The two pictures are the same because the effect uses its
    // own default there.
    a.render(params(40, 200, 100, 0), source.bm(), 0);
    b.render(params(40, 200, 100, 255), source.bm(), 0);
    EXPECT_TRUE(first.samePixels(second));
}

TEST(PrismaticaLibrary, TheFirstRenderSetsTheEffectsTimeBase) {
    Picture source(2, 1), destination(2, 1);
    source.set32(0, 0, rgb(10, 20, 30));
    source.set32(1, 0, rgb(200, 100, 0));
    Running effect("RGB Cycling Fast", source.bm(), destination.bm());
    // The first render's time, 5000, becomes the base, so elapsed time is 0 and the pixel is
    // unchanged.
    effect.render(params(0, 0, 0), source.bm(), 5000);
    EXPECT_EQ(hex(destination.get32(0, 0)), hex(rgb(10, 20, 30))) << "elapsed 0: unchanged";
    effect.render(params(0, 0, 0), source.bm(), 5500);
    // 500 after the base each channel is shifted by 128: 10+128 = 138, 20+128 = 148, 30+128 = 158.
    EXPECT_EQ(hex(destination.get32(0, 0)), hex(rgb(138, 148, 158))) << "half a second later: shifted by 128";
    effect.render(params(0, 0, 0), source.bm(), 7000);
    // 2000 after the base the test expects no shift, checked on the second pixel (200, 100, 0).
    EXPECT_EQ(hex(destination.get32(1, 0)), hex(rgb(200, 100, 0))) << "two seconds after the first render";
}

TEST(PrismaticaLibrary, ARenderWithoutInputKeepsTheLastInput) {
    Picture first(2, 2), second(2, 2), destination(2, 2);
    first.fill(rgb(100, 100, 100));
    second.fill(rgb(20, 40, 60));
    Running effect("RGBControl Inverse", first.bm(), destination.bm());
    // The second render passes no input, so the effect reuses the second picture from the first
    // render: (20, 40, 60) at gain 255 gives (19, 39, 59), and the inverse gives its bitwise
    // complement, top byte included.
    effect.render(params(255, 255, 255), second.bm(), 0);
    effect.render(params(255, 255, 255), nullptr, 0);
    EXPECT_EQ(hex(destination.get32(1, 1)), hex(~rgb(19, 39, 59)));
}

TEST(PrismaticaLibrary, AnInputOfAnotherSizeOrDepthIsNotDrawn) {
    Picture source(8, 8), destination(8, 8);
    source.fill(rgb(100, 100, 100));
    destination.fill(0x12345678);
    // The three inputs differ from the 8x8 32-bit source in width, in depth, and in the last
    // constructor argument. Each one must leave the destination at its fill value.
    Picture wider(9, 8), deeper16(8, 8, 16), narrowRows(8, 8, 32, 3, 16);
    clearConsole();
    for (const char* name : {"RGBControl", "Triangle Kaleido", "Solarize", "OldMovieDirty", "MotionBlur", "Cube3D"}) {
        Running effect(name, source.bm(), destination.bm());
        ASSERT_TRUE(effect) << name;
        for (Picture* input : {&wider, &deeper16, &narrowRows}) {
            effect.render(params(), input->bm(), 1000);
            EXPECT_EQ(destination.get32(3, 3), 0x12345678u) << name;
        }
    }
    // Only the wider input's message is checked: the log names both sizes and both depths.
    EXPECT_TRUE(consoleHas("Effect input of 9 x 8 at 32 bits differs from the 8 x 8 at 32 bits it started with"));
}

TEST(PrismaticaLibrary, NewBitmapsArePaddedToSixteenBytesWithZeros) {
    Exports& lib = fxExports();
    struct Case {
        int width, height, rowBytes;
    } cases[] = {{3, 2, 16}, {4, 2, 16}, {5, 1, 32}};
    for (const Case& c : cases) {
        // The third argument is 99, yet the bitmap comes back at 32 bits per pixel in pixel format
        // 3.
        CBitMap* bitmap = lib.newBitmap(c.width, c.height, 99);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->rowBytes, c.rowBytes) << c.width;
        EXPECT_EQ(bitmap->bitsPerPixel, 32);
        EXPECT_EQ(bitmap->pixelFormat, 3);
        EXPECT_EQ(bitmap->ownsData, 1);
        for (int y = 0; y < c.height; ++y)
            for (int i = c.width * 4; i < c.rowBytes; ++i)
                EXPECT_EQ(static_cast<uint8_t*>(bitmap->data)[y * c.rowBytes + i], 0) << c.width << " row " << y;
        std::memset(bitmap->data, 0xAB, static_cast<size_t>(bitmap->rowBytes) * c.height);
        // clearBitmap zeroes only the width*4 pixel bytes of each row, so the 0xAB written into
        // the padding stays.
        lib.clearBitmap(bitmap);
        for (int y = 0; y < c.height; ++y) {
            const uint8_t* row = static_cast<uint8_t*>(bitmap->data) + y * c.rowBytes;
            EXPECT_EQ(row[0], 0);
            EXPECT_EQ(row[c.width * 4 - 1], 0);
            if (c.rowBytes > c.width * 4) {
                EXPECT_EQ(row[c.width * 4], 0xAB) << "the padding is not cleared";
            }
        }
        // The bitmap and its data are released with std::free, one call for each.
        std::free(bitmap->data);
        std::free(bitmap);
    }
}

TEST(PrismaticaLibrary, PicturesOfDifferentDepthsAreNotProcessedTogether) {
    Picture source(4, 4, 16, 1), destination(4, 4);
    destination.fill(0x0A0B0C0D);
    Running effect("RGBControl", source.bm(), destination.bm());
    // The effect object is still created, but rendering a 16-bit source into a 32-bit destination
    // leaves the destination at its fill value.
    ASSERT_TRUE(effect) << "the object is handed out all the same";
    effect.render(params(10, 20, 30), source.bm(), 0);
    EXPECT_EQ(destination.get32(2, 2), 0x0A0B0C0Du);
}

TEST(PrismaticaLibrary, ALargerSourceIsReadScaledToTheDestinationFromEveryNewInput) {
    Picture first(8, 6), second(8, 6), destination(4, 3);
    first.fill(rgb(200, 100, 50));
    second.fill(rgb(20, 40, 60));
    Running effect("RGBControl", first.bm(), destination.bm());
    // An 8x6 source is read scaled down into the 4x3 destination. A later render with a new input
    // is scaled in the same way, so the second picture's colour reaches pixel (0, 0).
    effect.render(params(255, 255, 255), first.bm(), 0);
    EXPECT_EQ(hex(destination.get32(3, 2)), hex(rgb(199, 99, 49)));
    effect.render(params(255, 255, 255), second.bm(), 40);
    EXPECT_EQ(hex(destination.get32(0, 0)), hex(rgb(19, 39, 59)));
}
