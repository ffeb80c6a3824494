// The frame and cue payloads carried on the bus.

#include <gtest/gtest.h>

#include <memory>

#include "model/CueSettingsEvent.h"
#include "playback/FrameReadyEvent.h"
#include "core/HostFunctions.h"

// A new cue settings event keeps its element id and holds default visual, pattern and effect
// settings: the "Default zone" name, no zones, no shapes, no fonts and no effect.
TEST(CueSettingsEventTest, StartsWithTheDefaultsOfEveryPart) {
    CueSettingsEvent event(SetCueVisualSettings, 42);
    EXPECT_EQ(event.getElementId(), 42);
    EXPECT_EQ(event.getVisualSettings().getZoneName(), "Default zone");
    EXPECT_TRUE(event.getVisualSettings().getZones().empty());
    EXPECT_FALSE(event.getVisualSettings().isCanFillLayer());
    EXPECT_TRUE(event.getPatternSettings().getShapes().empty());
    EXPECT_TRUE(event.getPatternSettings().getFonts().empty());
    EXPECT_FALSE(event.getEffectSettings().getEffect());
}

// The event takes a copy of the settings, but the effect inside them is shared, so a parameter set
// afterwards on the original effect is read back through the event.
TEST(CueSettingsEventTest, CopiedEffectSettingsShareTheEffect) {
    auto effect = std::make_shared<VisualEffect>("RGBControl", 3);
    EffectSettings settings;
    settings.setEffect(effect);
    CueSettingsEvent event(SetCueEffectSettings, 1);
    event.setEffectSettings(settings);
    effect->setParam(1, 77);
    ASSERT_TRUE(event.getEffectSettings().getEffect());
    EXPECT_EQ(event.getEffectSettings().getEffect()->getParam(1), 77);
}

// Without the seventh and eighth arguments the component id is -1 and all the beat times are zero.
TEST(FrameReadyEventTest, SixArgumentFormHasNoComponentAndNoBeatTime) {
    FrameReadyEvent event(OutputPreviewFrame, nullptr, 3, 16, 1, 3);
    EXPECT_EQ(event.getComponentId(), -1);
    EXPECT_EQ(event.getTimesInBeats(), TimesInBeats(0, 0, 0));
    EXPECT_EQ(event.getPosition(), 3);
    EXPECT_EQ(event.getDuration(), 16);
    EXPECT_EQ(event.getStep(), 1);
    EXPECT_EQ(event.getPositionCell(), 3);
}

// The deleter counts frees and still hands the bitmap to ReleaseBitmap. The event and a listener
// each hold a share: the bitmap outlives the event's scope and is freed exactly once, when the
// listener lets go.
TEST(FrameReadyEventTest, TheLastShareFreesTheBitmap) {
    int freed = 0;
    std::weak_ptr<CBitMap> watch;
    std::shared_ptr<CBitMap> kept;
    {
        std::shared_ptr<CBitMap> bitmap(AllocBitmap(4, 4, 32, 0), [&](CBitMap* b) {
            ++freed;
            ReleaseBitmap(b);
        });
        watch = bitmap;
        auto event = std::make_shared<FrameReadyEvent>(VisualPreviewFrame, bitmap, 0, 0, 1, 0, 7, TimesInBeats(5, 2, 3));
        bitmap.reset();
        kept = event->getBitMap();  // a listener keeps the frame
        EXPECT_EQ(event->getComponentId(), 7);
        EXPECT_EQ(event->getTimesInBeats(), TimesInBeats(5, 2, 3));
    }
    EXPECT_EQ(freed, 0);
    kept.reset();
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(watch.expired());
}
