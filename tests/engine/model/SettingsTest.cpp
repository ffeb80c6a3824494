/*
 * Covers the value types that hold visual parameters: VisualEffect, MixingSettings,
 * VisualSettings, PatternSettings and ApplicationGeometry. Most cases feed out-of-range or
 * undefined values and check that setters clamp them or fall back to a default rather than storing
 * them. The copy cases check that embedded effects and strings come through a copy. Every case
 * builds fresh objects, so nothing carries over between cases.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "model/ApplicationGeometry.h"
#include "model/MixingSettings.h"
#include "model/PatternSettings.h"
#include "model/VisualEffect.h"
#include "model/VisualSettings.h"

// Parameter values are clamped to 0..255. Writes past the parameter count are dropped, and reads
// there, or at a negative index, return 0.
TEST(VisualEffectTest, SetParamClampsAndIgnoresUnusedIndexes) {
    struct Case {
        int index, value, expected;
    } cases[] = {{1, 300, 255}, {1, -5, 0}, {0, 17, 17}, {2, 255, 255}};
    for (const Case& c : cases) {
        // A fresh effect per case keeps one case's value from showing in the next.
        VisualEffect effect("Stroboscope", 3);
        effect.setParam(c.index, c.value);
        EXPECT_EQ(effect.getParam(c.index), c.expected) << "setParam(" << c.index << ", " << c.value << ")";
    }
    VisualEffect effect("Stroboscope", 3);
    effect.setParam(3, 10);
    EXPECT_EQ(effect.getParam(3), 0) << "index beyond the count answers 0";
    EXPECT_EQ(effect.getParam(-1), 0);
    // Names follow the same bounds: index 3 of a three-parameter effect is dropped and reads back
    // empty.
    effect.setParamName(1, "Speed");
    effect.setParamName(3, "Ignored");
    EXPECT_EQ(effect.getParamName(1), "Speed");
    EXPECT_EQ(effect.getParamName(3), "");
    EXPECT_TRUE(effect.isEnabled());
}

TEST(VisualEffectTest, CopyKeepsParametersBeyondTheSourceCount) {
    VisualEffect target("Four", 4);
    for (int i = 0; i < 4; ++i) {
        target.setParam(i, 10 + i);
    }
    VisualEffect source("Two", 2);
    source.setParam(0, 100);
    source.setParam(1, 101);
    source.setEnabled(false);
    // copy takes the source's name, count, enabled flag and its first two values. Slots 2 and 3
    // are not overwritten, so raising the count back to 4 shows 12 and 13 again.
    target.copy(source);
    EXPECT_EQ(target.getName(), "Two");
    EXPECT_EQ(target.getParamsCount(), 2);
    EXPECT_FALSE(target.isEnabled());
    EXPECT_EQ(target.getParam(0), 100);
    EXPECT_EQ(target.getParam(1), 101);
    target.setParamsCount(4);
    EXPECT_EQ(target.getParam(2), 12) << "parameter 2 keeps what it held";
    EXPECT_EQ(target.getParam(3), 13) << "parameter 3 keeps what it held";
}

TEST(VisualEffectTest, ParamsCountIsBounded) {
    VisualEffect effect("Too many", 9);
    // The count is capped at 4 when 9 is asked for, and -3 is raised to 0.
    EXPECT_EQ(effect.getParamsCount(), 4);
    effect.setParam(3, 1);
    EXPECT_EQ(effect.getParam(3), 1);
    effect.setParamsCount(-3);
    EXPECT_EQ(effect.getParamsCount(), 0);
}

TEST(MixingSettingsTest, DefaultsAndGains) {
    MixingSettings settings;
    EXPECT_EQ(settings.getCopyMode(), TRANSFERT_TRANS);
    EXPECT_EQ(settings.getTransparency(), 255);
    EXPECT_EQ(settings.getMaskMode(), MASK_NONE);
    EXPECT_EQ(settings.getMaskOffset(), -1);
    EXPECT_EQ(settings.getRGBEffect().getName(), "RGBControl");
    EXPECT_EQ(settings.getRGBEffect().getParamsCount(), 3);
    EXPECT_TRUE(settings.getRGBEffect().isEnabled());
    // The embedded RGB effect's three parameters start at 255, so changing G leaves R and B at
    // 255. setEffectB(999) is clamped like any effect parameter.
    settings.setEffectG(128);
    EXPECT_EQ(settings.getEffectR(), 255);
    EXPECT_EQ(settings.getEffectG(), 128);
    EXPECT_EQ(settings.getEffectB(), 255);
    settings.setEffectB(999);
    EXPECT_EQ(settings.getEffectB(), 255);
}

TEST(MixingSettingsTest, ValuesFromFilesAreValidated) {
    MixingSettings settings;
    struct ModeCase {
        int given, expected;
    } modes[] = {{1, 1}, {5, 5}, {7, 7}, {11, 11}, {0, 5}, {6, 5}, {33, 5}, {-1, 5}};
    for (const ModeCase& c : modes) {
        settings.setCopyMode(static_cast<Transfert_modes>(c.given));
        EXPECT_EQ(settings.getCopyMode(), c.expected) << "copy mode " << c.given;
    }
    struct MaskCase {
        int given, expected;
    } masks[] = {{0, 0}, {2, 2}, {3, 3}, {1, 0}, {4, 0}};
    for (const MaskCase& c : masks) {
        settings.setMaskMode(static_cast<Mask_modes>(c.given));
        EXPECT_EQ(settings.getMaskMode(), c.expected) << "mask mode " << c.given;
    }
    // Transparency is clamped to 0..255 in both directions.
    settings.setTransparency(-20);
    EXPECT_EQ(settings.getTransparency(), 0);
    settings.setTransparency(400);
    EXPECT_EQ(settings.getTransparency(), 255);
}

TEST(MixingSettingsTest, CopyCarriesTheEmbeddedEffect) {
    MixingSettings settings;
    settings.setEffectR(3);
    settings.setMaskWidth(40);
    // The copy constructor carries the embedded effect's channel values along with plain fields
    // such as the mask width.
    MixingSettings copy(settings);
    EXPECT_EQ(copy.getEffectR(), 3);
    EXPECT_EQ(copy.getMaskWidth(), 40);
}

TEST(VisualSettingsTest, DefaultsAndValidation) {
    VisualSettings settings;
    EXPECT_EQ(settings.getZoneId(), -1);
    EXPECT_EQ(settings.getPlayMode(), PLAY_MODE_FORWARD);
    EXPECT_EQ(settings.getPlayTimes(), 1);
    EXPECT_FALSE(settings.isLayerOccupied());
    settings.setPlayTimes(0);
    EXPECT_EQ(settings.getPlayTimes(), 1) << "0 play times would divide by zero";
    settings.setPlayTimes(3);
    EXPECT_EQ(settings.getPlayTimes(), 3);
    settings.setPlayMode(PLAY_MODE_PING_PONG);
    EXPECT_EQ(settings.getPlayMode(), PLAY_MODE_PING_PONG);
    // An undefined play mode value falls back to forward.
    settings.setPlayMode(static_cast<PlayMode>(7));
    EXPECT_EQ(settings.getPlayMode(), PLAY_MODE_FORWARD);
}

TEST(PatternSettingsTest, DefaultColoursInOrder) {
    PatternSettings settings;
    const uint32_t expected[] = {0xff55ff00, 0xffff0000, 0xff55ffff, 0xffaaff7f, 0xff005500,
                                 0xff00ff00, 0xffff007f, 0xffffff00, 0xffffaa00, 0xff0055ff};
    // Ten default colours come in a fixed order, and a fresh pattern claims no text, rotation or
    // shape support.
    ASSERT_EQ(settings.getColors().size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(static_cast<uint32_t>(settings.getColors()[i]), expected[i]) << "colour " << i;
    }
    EXPECT_FALSE(settings.isTextSupported());
    EXPECT_FALSE(settings.isRotationSupported());
    EXPECT_FALSE(settings.isShapeSupported());
    EXPECT_EQ(settings.getColorsNumberSupported(), 0);
}

TEST(PatternSettingsTest, CopyCarriesTextAndFont) {
    PatternSettings settings;
    // "Grüße" has five characters, but ü and ß take two UTF-8 bytes each, giving 7.
    settings.setText("Grüße");
    settings.setFontName("DejaVu Sans");
    settings.setFontIndex(4);
    settings.setShape(2);
    PatternSettings copy(settings);
    EXPECT_EQ(copy.getText(), "Grüße");
    EXPECT_EQ(copy.getUtf8TextSize(), 7u) << "size in bytes";
    EXPECT_EQ(copy.getFontName(), "DejaVu Sans");
    EXPECT_EQ(copy.getFontIndex(), 4);
    EXPECT_EQ(copy.getShape(), 2);
}

TEST(ApplicationGeometryTest, SetOnlyWithWidthAndHeight) {
    struct Case {
        int width, height;
        bool set;
    } cases[] = {{0, 600, false}, {800, 0, false}, {800, 600, true}, {-1, 600, false}};
    for (const Case& c : cases) {
        // Geometry counts as set with 800x600, but not when either side is 0 or negative; the
        // position 10,20 plays no part.
        ApplicationGeometry geometry(10, 20, c.width, c.height);
        EXPECT_EQ(geometry.applicationGeometrySet(), c.set) << c.width << "x" << c.height;
    }
}
