// Sizes, tempo and the two families of calculators.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PlaybackWorld.h"
#include "playback/ForcedZoneDestinationRectangleCalculator.h"
#include "playback/InfiniteVisualFullLayerRealPositionCalculator.h"
#include "playback/InfiniteVisualRealPositionCalculator.h"
#include "playback/LimitedVisualFullLayerRealPositionCalculator.h"
#include "playback/LimitedVisualRealPositionCalculator.h"
#include "playback/MaximumAspectRatioDestinationRectangleCalculator.h"
#include "playback/MediaFiles.h"
#include "playback/PatternPlayback.h"
#include "playback/PlaybackAttributes.h"
#include "playback/PreviewSizeDestinationRectangleCalculator.h"
#include "playback/ZoneDestinationRectangleCalculator.h"

namespace {

std::string describe(const CRect& r) {
    return "(top " + std::to_string(r.top) + ", left " + std::to_string(r.left) + ", bottom " +
           std::to_string(r.bottom) + ", right " + std::to_string(r.right) + ")";
}

bool same(const CRect& a, const CRect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

// Each case puts a canvas shape inside an output and expects the largest size with the canvas's
// proportions. A wide 400 x 100 canvas in a 300 x 200 output keeps width 300, and 300 x 100 / 400
// = 75. A tall 100 x 400 canvas keeps height 200, and 200 x 100 / 400 = 50 comes back as 48, a
// multiple of 4. For 16:9, 300 x 90 / 160 = 168.75 and 168 is expected. A canvas with a zero side,
// or an empty output, leaves the output size as it is.
TEST(PlaybackAttributesTest, AspectRatioPreservedSizeFitsTheCanvasShape) {
    struct Case {
        const char* name;
        int canvasWidth, canvasHeight, width, height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {"wide canvas, height limits", 400, 100, 300, 200, 300, 75},
        {"tall canvas, width rounded to 4", 100, 400, 300, 200, 48, 200},
        {"16:9 canvas", 160, 90, 300, 200, 300, 168},
        {"square canvas in wide output", 100, 100, 300, 200, 200, 200},
        {"canvas of the output's shape", 400, 200, 400, 200, 400, 200},
        {"empty canvas takes the whole output", 0, 0, 300, 200, 300, 200},
        {"canvas without height", 400, 0, 300, 200, 300, 200},
        {"canvas without width", 0, 100, 300, 200, 300, 200},
        {"empty output", 400, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PlaybackAttributes attributes(c.width, c.height, 40);
        attributes.setCanvasSize(c.canvasWidth, c.canvasHeight);
        EXPECT_EQ(attributes.getAspectRatioPreservedWidth(), c.expectedWidth) << c.name;
        EXPECT_EQ(attributes.getAspectRatioPreservedHeight(), c.expectedHeight) << c.name;
    }
}

// Construction at 60 frames a second expects 1000 / 60 in integers, 16 ms, while setFramerate(60)
// expects the exact 16.666... ms. setSize(301, 200) is expected to report a width of 300. Moving
// the tempo to 150 keeps the default 120 as the previous tempo and gives the ratio 150 / 120 =
// 1.25.
TEST(PlaybackAttributesTest, SizesTempoAndFrameRate) {
    PlaybackAttributes attributes(300, 200, 60);
    EXPECT_DOUBLE_EQ(attributes.getFrameDistance(), 16.0) << "integer division at construction";
    attributes.setFramerate(60);
    EXPECT_NEAR(attributes.getFrameDistance(), 1000.0 / 60.0, 1e-12);
    EXPECT_EQ(attributes.getFramerate(), 60);

    attributes.setSize(301, 200);
    EXPECT_EQ(attributes.getWidth(), 300);
    EXPECT_EQ(attributes.getHeight(), 200);

    attributes.setBpm(150);
    EXPECT_EQ(attributes.getPreviousBpm(), 120u);
    EXPECT_EQ(attributes.getBpm(), 150u);
    EXPECT_DOUBLE_EQ(attributes.getCurrentDefaultBpmRatio(), 1.25);
}

// No zero may reach a division. A rate of 0 at construction still reports a positive rate and a
// finite frame distance. A rate of 0 set later gives 1000 ms, and a later distance of 0 is
// ignored, so 1000 stays. A tempo of 0 still reports a positive tempo and ratio.
TEST(PlaybackAttributesTest, ZeroRatesAndTemposStayUsable) {
    PlaybackAttributes noRate(300, 200, 0);
    EXPECT_GT(noRate.getFramerate(), 0);
    EXPECT_TRUE(std::isfinite(noRate.getFrameDistance()));
    noRate.setFramerate(0);
    EXPECT_DOUBLE_EQ(noRate.getFrameDistance(), 1000.0);
    noRate.setFrameDistance(0.0);
    EXPECT_DOUBLE_EQ(noRate.getFrameDistance(), 1000.0) << "a distance of 0 is refused";

    noRate.setBpm(0);
    EXPECT_GT(noRate.getBpm(), 0u);
    EXPECT_GT(noRate.getCurrentDefaultBpmRatio(), 0.0);
    // Cells are eighths of a beat: at 120 bpm a beat is 500 ms, so a cell is 62.5 ms; at 60 bpm it
    // is 125 ms.
    EXPECT_TRUE(std::isfinite(PlaybackAttributes::cellDuration(0)));
    EXPECT_DOUBLE_EQ(PlaybackAttributes::cellDuration(120), 62.5);
    EXPECT_DOUBLE_EQ(PlaybackAttributes::cellDuration(60), 125.0);
}

// All calculators share one attributes object whose preserved area is 300 x 75, from a 400 x 100
// canvas in a 300 x 200 output. CRect takes top, left, bottom, right, so CRect{0, 0, 50, 100} is
// 100 wide and 50 high.
TEST(DestinationRectangleTest, CalculatorsPlaceTheVisual) {
    auto attributes = std::make_shared<PlaybackAttributes>(300, 200, 40);
    attributes->setCanvasSize(400, 100);
    // Stops the test if the preserved area differs from the 300 x 75 that every expected rectangle
    // below is based on.
    ASSERT_EQ(attributes->getAspectRatioPreservedWidth(), 300);
    ASSERT_EQ(attributes->getAspectRatioPreservedHeight(), 75);

    struct Case {
        const char* name;
        std::shared_ptr<DestinationRectangleCalculator> calculator;
        CRect zone;
        CRect expected;
    };
    // The zone calculator scales the canvas by 300 / 400 = 0.75, so a zone 50 high becomes 37
    // (37.5 truncated). Maximum aspect ratio fits a 100 x 50 source to the 300-wide output at 300
    // x 150, and a 50 x 100 source to the 200 height at 100 x 200. Forced 1920 x 1080 ignores the
    // zone: 300 wide and 300 x 1080 / 1920 = 168.75, so 168 high. Preview size is expected to be
    // the whole 300 x 200 output whatever the zone.
    const Case cases[] = {
        {"zone scaled into the preserved area", std::make_shared<ZoneDestinationRectangleCalculator>(attributes),
         CRect{0, 0, 50, 101}, CRect{0, 0, 37, 72}},
        {"maximum aspect ratio, wide source",
         std::make_shared<MaximumAspectRatioDestinationRectangleCalculator>(attributes), CRect{0, 0, 50, 100},
         CRect{0, 0, 150, 300}},
        {"maximum aspect ratio, tall source",
         std::make_shared<MaximumAspectRatioDestinationRectangleCalculator>(attributes), CRect{0, 0, 100, 50},
         CRect{0, 0, 200, 100}},
        {"maximum aspect ratio, empty source",
         std::make_shared<MaximumAspectRatioDestinationRectangleCalculator>(attributes), CRect{0, 0, 0, 0},
         CRect{0, 0, 0, 0}},
        {"forced 1920 x 1080", std::make_shared<ForcedZoneDestinationRectangleCalculator>(attributes, 1920, 1080),
         CRect{5, 5, 6, 6}, CRect{0, 0, 168, 300}},
        {"forced 0 x 0", std::make_shared<ForcedZoneDestinationRectangleCalculator>(attributes, 0, 0),
         CRect{5, 5, 6, 6}, CRect{0, 0, 0, 0}},
        {"preview size", std::make_shared<PreviewSizeDestinationRectangleCalculator>(attributes), CRect{1, 2, 3, 4},
         CRect{0, 0, 200, 300}},
    };
    for (const Case& c : cases) {
        CRect actual = c.calculator->calculateDestinationRectangle(c.zone);
        EXPECT_TRUE(same(actual, c.expected))
            << c.name << ": expected " << describe(c.expected) << ", got " << describe(actual);
    }

    // A canvas with no size has no shape to keep, so the zone calculator is expected to return the
    // full output, not an empty rectangle.
    auto emptyCanvas = std::make_shared<PlaybackAttributes>(300, 200, 40);
    emptyCanvas->setCanvasSize(0, 0);
    CRect whole = ZoneDestinationRectangleCalculator(emptyCanvas).calculateDestinationRectangle(CRect{0, 0, 10, 10});
    EXPECT_TRUE(same(whole, CRect{0, 0, 200, 300})) << "an empty canvas draws over the whole output, got "
                                                    << describe(whole);
}

// The real-position calculators, driven through a pattern leaf whose element
// lasts d ms and whose script lasts r ms.
class RealPositionTest : public PlaybackTest {
protected:
    // Builds a fresh pattern of the given number of cells and a playback over it. The script
    // length set on the fake renderer is the clip length the calculators map onto. The fixture
    // owns the element and passes the playback a raw pointer, and the next call deletes that
    // element. Each playback here goes out of scope before the next call.
    std::unique_ptr<PatternPlayback> leaf(int cells, int scriptMs, PlayMode mode, int times) {
        scripts->scriptLength = scriptMs;
        // Each case stands for a script of another length: what was asked of the last one is forgotten.
        MediaFiles::forget();
        element.reset(pattern("solid-FFFFFF.pat", 0, cells));
        element->getVisualSettings().setPlayMode(mode);
        element->getVisualSettings().setPlayTimes(static_cast<uint16_t>(times));
        auto playback = std::make_unique<PatternPlayback>(
            element.get(), attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
        return playback;
    }
    void SetUp() override {
        PlaybackTest::SetUp();
        // A 160 x 120 output; attributesFor also makes this the fake zone service's canvas.
        attributes = attributesFor(160, 120);
    }
    std::shared_ptr<PlaybackAttributes> attributes;
    std::unique_ptr<PatternFile> element;
};

// 16 cells at 62.5 ms make a 1000 ms element. Played forward twice over a 4000 ms script, each
// pass is 500 ms, so 250 and 750 are both halfway through a pass and map to 2000. Ping-pong spends
// 500 ms each way over 1000 ms of script: 250 gives 500, 750 gives 1000 - 2 x 250 = 500, and 900
// gives 1000 - 2 x 400 = 200. Backward at 100 gives 1000 - 100 = 900.
TEST_F(RealPositionTest, PlayModesMapThePositionOntoTheClip) {
    struct Case {
        const char* name;
        PlayMode mode;
        int times;
        int scriptMs;
        double position;
        double expected;
    };
    // 16 cells at 120 bpm: an element of 1000 ms.
    const Case cases[] = {
        {"forward twice, first pass", PLAY_MODE_FORWARD, 2, 4000, 250, 2000},
        {"forward twice, second pass", PLAY_MODE_FORWARD, 2, 4000, 750, 2000},
        {"ping-pong, forward half", PLAY_MODE_PING_PONG, 1, 1000, 250, 500},
        {"ping-pong, backward half", PLAY_MODE_PING_PONG, 1, 1000, 750, 500},
        {"ping-pong, late in backward half", PLAY_MODE_PING_PONG, 1, 1000, 900, 200},
        {"backward", PLAY_MODE_BACKWARD, 1, 1000, 100, 900},
        {"forward once", PLAY_MODE_FORWARD, 1, 1000, 400, 400},
        {"play times 0 taken as once", PLAY_MODE_FORWARD, 0, 1000, 400, 400},
    };
    for (const Case& c : cases) {
        auto playback = leaf(16, c.scriptMs, c.mode, c.times);
        // A new playback is built for each case, so no calculator carries state over from the
        // previous case.
        playback->setRealPositionCalculator(std::make_shared<LimitedVisualRealPositionCalculator>(playback.get()));
        playback->jumpTo(c.position);
        EXPECT_NEAR(playback->getRealPosition(), c.expected, 1e-9) << c.name;
    }
}

// With a duration of 0 cells there is no length to divide by. The limited calculator is expected
// to stay on position 0 and cell 0, and the infinite one only to return a finite value.
TEST_F(RealPositionTest, ElementWithoutLengthShowsTheStart) {
    auto playback = leaf(16, 1000, PLAY_MODE_FORWARD, 1);
    playback->setDurationInCells(0);
    playback->setRealPositionCalculator(std::make_shared<LimitedVisualRealPositionCalculator>(playback.get()));
    playback->jumpTo(100);
    EXPECT_EQ(playback->getRealPosition(), 0.0);
    EXPECT_EQ(playback->getPositionCell(), 0) << "no cells: the first cell";
    playback->setRealPositionCalculator(std::make_shared<InfiniteVisualRealPositionCalculator>(playback.get()));
    playback->jumpTo(200);
    EXPECT_TRUE(std::isfinite(playback->getRealPosition()));
}

// A jump to a lower position is expected to start a new round, adding one element length of 500
// ms. So jumps to 0, 250 and then 0 again give 500, and 100 gives 600. A tempo change from 120 to
// 60 bpm stretches times by 120 / 60 = 2: the 500 ms accumulated become 1000, and the 2000 ms pass
// becomes 4000.
TEST_F(RealPositionTest, FullLayerClipCountsTheRoundsAfterTheFirst) {
    // Element of 500 ms (8 cells) over a clip of 2000 ms.
    auto playback = leaf(8, 2000, PLAY_MODE_FORWARD, 1);
    auto calculator = std::make_shared<LimitedVisualFullLayerRealPositionCalculator>(playback.get());
    playback->setRealPositionCalculator(calculator);
    EXPECT_DOUBLE_EQ(calculator->getPassDuration(), 2000.0);
    playback->jumpTo(0);
    EXPECT_DOUBLE_EQ(playback->getRealPosition(), 0.0) << "the first pass is not counted";
    playback->jumpTo(250);
    EXPECT_DOUBLE_EQ(playback->getRealPosition(), 250.0);
    playback->jumpTo(0);
    EXPECT_DOUBLE_EQ(playback->getRealPosition(), 500.0) << "second round starts one element later";
    playback->jumpTo(100);
    EXPECT_DOUBLE_EQ(playback->getRealPosition(), 600.0);
    calculator->handleBpmChange(120, 60);
    EXPECT_DOUBLE_EQ(calculator->getAccumulatedTime(), 1000.0);
    EXPECT_DOUBLE_EQ(calculator->getPassDuration(), 4000.0);
    calculator->handleBpmChange(120, 0);
    EXPECT_DOUBLE_EQ(calculator->getPassDuration(), 4000.0) << "a tempo of 0 changes nothing";
}

// A script length of 0 makes the script endless, so the infinite full-layer calculator is used.
// Unlike the limited one, the jump back from 900 to 10 adds nothing. Only the 50 ms moved within
// the new round, from 10 to 60, are added, giving 950.
TEST_F(RealPositionTest, EndlessFullLayerPatternKeepsItsClockAcrossRounds) {
    auto playback = leaf(16, 0, PLAY_MODE_FORWARD, 1);
    playback->setRealPositionCalculator(
        std::make_shared<InfiniteVisualFullLayerRealPositionCalculator>(playback.get()));
    playback->jumpTo(400);
    EXPECT_DOUBLE_EQ(playback->getRealPosition(), 400.0);
    playback->jumpTo(900);
    EXPECT_DOUBLE_EQ(playback->getRealPosition(), 900.0);
    playback->jumpTo(10);
    EXPECT_DOUBLE_EQ(playback->getRealPosition(), 900.0) << "the jump back to a new round adds nothing";
    playback->jumpTo(60);
    EXPECT_DOUBLE_EQ(playback->getRealPosition(), 950.0);
}
