// Time on the leaves, the layers and the mixer; frames and their bitmaps.

#include <gtest/gtest.h>

#include <memory>

#include "PlaybackWorld.h"
#include "core/HostFunctions.h"
#include "playback/BitmapPlayback.h"
#include "playback/Mixer.h"
#include "playback/PatternPlayback.h"
#include "playback/PlaybackFactory.h"
#include "playback/SequencePlayback.h"
#include "playback/ZoneDestinationRectangleCalculator.h"

class TimeTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        attributes = attributesFor(160, 120);
        calculator = std::make_shared<ZoneDestinationRectangleCalculator>(attributes);
    }
    std::unique_ptr<PatternPlayback> leaf(int startCell, int cells) {
        elements.emplace_back(pattern("solid-FFFFFF.pat", startCell, cells));
        return std::make_unique<PatternPlayback>(elements.back().get(), attributes, calculator);
    }
    std::shared_ptr<PlaybackAttributes> attributes;
    std::shared_ptr<DestinationRectangleCalculator> calculator;
    std::vector<std::unique_ptr<PatternFile>> elements;
};

// At the fixture's tempo a cell lasts 62.5 ms, so start cell 8 gives 500 ms and 16 cells give 1000
// ms. The interval is half-open: 500 is inside and 1500, the end, is not. Halving the tempo to 60
// doubles the cell to 125 ms, and the recalculation doubles the position too: 400 becomes 800, and
// the previous 300 becomes 600.
TEST_F(TimeTest, LeafPlaceOnTheTimeLineFollowsTheTempo) {
    auto playback = leaf(8, 16);
    EXPECT_DOUBLE_EQ(playback->getBeggining(), 500.0);
    EXPECT_DOUBLE_EQ(playback->getDuration(), 1000.0);
    EXPECT_TRUE(playback->containsTime(500.0));
    EXPECT_FALSE(playback->containsTime(1500.0)) << "the end is outside";

    playback->jumpTo(300);
    playback->jumpTo(400);
    attributes->setBpm(60);
    playback->calculatePositionAndDuration();
    EXPECT_DOUBLE_EQ(playback->getBeggining(), 1000.0);
    EXPECT_DOUBLE_EQ(playback->getDuration(), 2000.0);
    EXPECT_DOUBLE_EQ(playback->getPosition(), 800.0);
    EXPECT_DOUBLE_EQ(playback->getPreviousPosition(), 600.0);
    // The position cell is truncated: 800 / 125 = 6.4 gives 6, and 999 / 125 = 7.99 gives 7.
    EXPECT_EQ(playback->getPositionCell(), 6);
    playback->jumpTo(999);
    EXPECT_EQ(playback->getPositionCell(), 7);
}

// Only calculatePositionAndDuration rescales the position for a new tempo. Later changes to the
// duration or the start cell must leave 800 alone, and setStartCell(2) moves only the beginning,
// to 2 × 125 = 250 ms.
TEST_F(TimeTest, ChangingCellsAfterATempoChangeKeepsThePosition) {
    auto playback = leaf(0, 32);
    playback->jumpTo(400);
    attributes->setBpm(60);
    playback->calculatePositionAndDuration();
    EXPECT_DOUBLE_EQ(playback->getPosition(), 800.0);
    playback->setDurationInCells(40);
    EXPECT_DOUBLE_EQ(playback->getPosition(), 800.0) << "the tempo change is applied once";
    playback->setStartCell(2);
    EXPECT_DOUBLE_EQ(playback->getPosition(), 800.0);
    EXPECT_DOUBLE_EQ(playback->getBeggining(), 250.0);
}

// jumpToCell(8) lands on 8 × 62.5 = 500 ms. From 980 the next 25 ms frame would pass the 1000 ms
// end, so the leaf reports that it will finish and then finishes.
TEST_F(TimeTest, LeafMovesOneFrameAtATimeUntilItEnds) {
    auto playback = leaf(0, 16);  // 1000 ms, frames of 25 ms
    EXPECT_TRUE(playback->jumpToCell(8));
    EXPECT_DOUBLE_EQ(playback->getPosition(), 500.0);
    playback->jumpTo(980);
    EXPECT_TRUE(playback->willFinishOnNextJump());
    EXPECT_FALSE(playback->jumpToNextFrame());
    EXPECT_TRUE(playback->finished());
    double position = playback->getPosition();
    double previous = playback->getPreviousPosition();
    // Once finished, further frame steps change neither position, and the leaf no longer predicts
    // a finish.
    EXPECT_FALSE(playback->jumpToNextFrame());
    EXPECT_EQ(playback->getPosition(), position);
    EXPECT_EQ(playback->getPreviousPosition(), previous);
    EXPECT_FALSE(playback->willFinishOnNextJump()) << "a finished leaf does not finish again";
    EXPECT_DOUBLE_EQ(playback->timeUntilEnd(), 1000.0 - position);
    // A backward jump of 500 ms from near the end lands inside the leaf again, so it reports
    // success.
    EXPECT_TRUE(playback->jumpFor(-500));
}

// Only a frame built around its own bitmap owns it. When the inner block ends, that frame must
// release the bitmap exactly once.
TEST_F(TimeTest, FramesReleaseOnlyTheBitmapsTheyOwn) {
    CBitMap* owned = AllocBitmap(4, 4, 32, 0);
    {
        auto frame = std::make_shared<Frame>(owned, CRect{0, 0, 4, 4}, TRANSFERT_COPY, MASK_NONE, 3, 1);
        EXPECT_TRUE(frame->ownsBitmap());
        EXPECT_EQ(frame->getTransparency(), 128);
        EXPECT_EQ(frame->getTimesInBeats(), TimesInBeats(0, 1, 1));
    }  // ASan reports a leak or a double release here
    Frame plain;
    EXPECT_FALSE(plain.ownsBitmap());
    EXPECT_EQ(plain.getCopyMode(), TRANSFERT_ADD);
    EXPECT_EQ(plain.getTransparency(), 128);

    // A frame made by a leaf carries the leaf's length in cells, 16, but has no bitmap of its own
    // yet.
    auto playback = leaf(0, 16);
    std::shared_ptr<Frame> made = playback->createFrame();
    EXPECT_FALSE(made->ownsBitmap());
    EXPECT_EQ(made->getBitMap(), nullptr);
    EXPECT_EQ(made->getDuration(), 16);
}

// Two leaves at 0-1000 and 2000-3000 ms. The layer's length runs to the end of its last leaf, 3000
// ms or 48 cells, and the gap in between counts.
TEST_F(TimeTest, LayerPlaysItsElementsAndRunsThroughGaps) {
    SequencePlayback layer(1, attributes);
    layer.addPlayback(leaf(0, 16).release());   // 0 - 1000 ms
    layer.addPlayback(leaf(32, 16).release());  // 2000 - 3000 ms
    EXPECT_DOUBLE_EQ(layer.getDuration(), 3000.0);
    EXPECT_DOUBLE_EQ(layer.getDurationInCells(), 48.0);

    EXPECT_TRUE(layer.jumpTo(500));
    EXPECT_EQ(layer.getCurrentPlayback(), layer.getPlaybacks()[0]);
    EXPECT_NE(layer.getFrame(), nullptr);

    // Inside the gap the layer keeps running, but it has no current leaf and yields no frame.
    EXPECT_TRUE(layer.jumpTo(1500)) << "a gap keeps the layer running";
    EXPECT_EQ(layer.getCurrentPlayback(), nullptr);
    EXPECT_EQ(layer.getFrame(), nullptr);

    // The leaf's position is relative to its own start: 2250 − 2000 = 250. The frame carries layer
    // cells instead: 48 long, at 2250 / 62.5 = 36.
    EXPECT_TRUE(layer.jumpTo(2250));
    EXPECT_EQ(layer.getCurrentPlayback(), layer.getPlaybacks()[1]);
    EXPECT_DOUBLE_EQ(layer.getCurrentPlayback()->getPosition(), 250.0);
    std::shared_ptr<Frame> frame = layer.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getDuration(), 48);
    EXPECT_EQ(frame->getPosition(), 36);

    layer.enablePlayback(false);
    EXPECT_EQ(layer.getFrame(), nullptr) << "a disabled layer shows nothing";

    // 3000 ms is the excluded end of the last leaf, so the jump reports that the layer is over.
    EXPECT_FALSE(layer.jumpTo(3000));
    layer.removePlayback(layer.getPlaybacks()[1]);
    EXPECT_EQ(layer.getPlaybacks().size(), 1u);
}

// The expected values are built as (hundredths, beat, bar), with 1-based beats and four beats to a
// bar. For example, 1250 ms at 120 bpm is 2.5 beats of 500 ms: beat 3, 50 hundredths, bar 1. 7990
// ms at 60 bpm is 7.99 beats: bar 2, beat 4, 99 hundredths.
TEST_F(TimeTest, BeatTimeFollowsTheTempo) {
    struct Case {
        unsigned bpm;
        double position;
        TimesInBeats expected;
    };
    const Case cases[] = {
        {120, 1250, TimesInBeats(50, 3, 1)}, {120, 2000, TimesInBeats(0, 1, 2)}, {120, 0, TimesInBeats(0, 1, 1)},
        {60, 1250, TimesInBeats(25, 2, 1)},  {60, 4000, TimesInBeats(0, 1, 2)},  {60, 7990, TimesInBeats(99, 4, 2)},
    };
    for (const Case& c : cases) {
        auto tree = std::make_shared<PlaybackAttributes>(160, 120, 40);
        tree->setBpm(c.bpm);
        Mixer mixer(1, tree);
        auto* layer = new SequencePlayback(2, tree);
        mixer.addPlayback(layer);
        // At 100000 cells, the element covers every position in the cases.
        elements.emplace_back(pattern("solid-FFFFFF.pat", 0, 100000));
        layer->addPlayback(new PatternPlayback(elements.back().get(), tree, calculator));
        mixer.jumpTo(c.position);
        // getTimesInBeats reads what setTimesInBeats computed, so the set call must follow the
        // jump.
        mixer.setTimesInBeats();
        const TimesInBeats& t = mixer.getTimesInBeats();
        EXPECT_EQ(t, c.expected) << c.bpm << " bpm at " << c.position << " ms: expected " << c.expected.bar << "."
                                 << c.expected.beat << "." << c.expected.hundredths << ", got " << t.bar << "."
                                 << t.beat << "." << t.hundredths;
    }
}

// CRect is brace-initialised and printed as top, left, bottom, right. The output here is 160 wide
// and 80 high. calculateBlittingSurfaces clips the destination in place and returns the matching
// part of the source.
TEST_F(TimeTest, MixerClipsDestinationsToTheOutput) {
    auto output = std::make_shared<PlaybackAttributes>(160, 80, 40);
    Mixer mixer(1, output);
    struct Case {
        const char* name;
        CRect destination;
        int sourceWidth, sourceHeight;
        CRect expectedDestination;
        CRect expectedSource;
    };
    // For "hanging over every edge", 10 rows are cut at the top and 20 columns at the left, and 10
    // rows and 20 columns at the far edges, at a 1:1 scale. For "scaled source, right cut", the
    // scale is 2:1; 60 of the 100 destination columns remain, which is 30 source columns, rounded
    // down to 28. A destination wholly outside the output, or with no area, collapses to zero
    // width or height and leaves the whole source.
    const Case cases[] = {
        {"hanging over every edge", CRect{-10, -20, 90, 180}, 200, 100, CRect{0, 0, 80, 160}, CRect{10, 20, 90, 180}},
        {"left of the output", CRect{0, -50, 10, -1}, 40, 10, CRect{0, 0, 10, 0}, CRect{0, 0, 10, 40}},
        {"below the output", CRect{81, 0, 90, 40}, 40, 10, CRect{0, 0, 0, 40}, CRect{0, 0, 10, 40}},
        {"width cut to a multiple of 4", CRect{0, 0, 10, 103}, 103, 10, CRect{0, 0, 10, 100}, CRect{0, 0, 10, 100}},
        {"scaled source, right cut", CRect{0, 100, 40, 200}, 50, 20, CRect{0, 100, 40, 160}, CRect{0, 0, 20, 28}},
        {"no area", CRect{5, 5, 5, 50}, 40, 10, CRect{5, 5, 5, 5}, CRect{0, 0, 10, 40}},
    };
    for (const Case& c : cases) {
        CRect destination = c.destination;
        CRect source = mixer.calculateBlittingSurfaces(destination, c.sourceWidth, c.sourceHeight);
        auto text = [](const CRect& r) {
            return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
                   std::to_string(r.right);
        };
        EXPECT_EQ(text(destination), text(c.expectedDestination)) << c.name << " (destination)";
        EXPECT_EQ(text(source), text(c.expectedSource)) << c.name << " (source)";
    }
}

// A chrominance mask converts its center and slope and sets a key kind. A luminance mask passes
// its center and slope through unchanged with key kind 0. A frame with no mask blits with its own
// copy mode.
TEST_F(TimeTest, KeyedFramesAreBlittedWithTheKeyedModes) {
    Frame chroma;
    chroma.setMaskMode(MASK_CHROMINANCE);
    chroma.setMaskCenter(240);
    chroma.setMaskWidth(40);
    chroma.setMaskSlope(7);
    chroma.setCopyMode(TRANSFERT_ADD);
    chroma.setTransparency(90);
    BlitParameters p = Mixer::extractBlitParameters(chroma);
    EXPECT_EQ(p.mode, 49);
    EXPECT_EQ(p.maskCenter, 170);
    EXPECT_EQ(p.maskSlope, 32);
    EXPECT_EQ(p.keyKind, 4);
    EXPECT_EQ(p.maskWidth, 40);
    EXPECT_EQ(p.transparency, 90);
    // The reference rectangle comes back with no width.
    EXPECT_EQ(p.referenceRect.left, p.referenceRect.right);

    Frame luma;
    luma.setMaskMode(MASK_LUMINANCE);
    luma.setMaskCenter(100);
    luma.setMaskSlope(7);
    p = Mixer::extractBlitParameters(luma);
    EXPECT_EQ(p.mode, 33);
    EXPECT_EQ(p.maskCenter, 100);
    EXPECT_EQ(p.maskSlope, 7);
    EXPECT_EQ(p.keyKind, 0);

    Frame plain;
    plain.setCopyMode(TRANSFERT_MIN);
    p = Mixer::extractBlitParameters(plain);
    EXPECT_EQ(p.mode, TRANSFERT_MIN);
}

// Before createBitMap there is nothing to show, and the playback counts as finished.
TEST_F(TimeTest, BitmapPlaybackShowsItsBitmapOverTheOutput) {
    BitmapPlayback playback(attributes);
    EXPECT_EQ(playback.getFrame(), nullptr);
    EXPECT_TRUE(playback.finished());
    playback.createBitMap(10, 2);
    std::shared_ptr<CBitMap> bitmap = playback.getBitMap();
    ASSERT_NE(bitmap, nullptr);
    // Two rows of 48 bytes give the 96 bytes checked here, and all of them start at 255.
    EXPECT_EQ(bitmap->rowBytes, 48);
    const uint8_t* bytes = static_cast<const uint8_t*>(bitmap->data);
    for (int i = 0; i < 96; ++i) ASSERT_EQ(bytes[i], 255) << "byte " << i;
    std::shared_ptr<Frame> frame = playback.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getCopyMode(), TRANSFERT_TRANS);
    // The frame covers the whole 160 × 120 output and only shares the bitmap.
    EXPECT_EQ(frame->getDestinationRectangle().right, 160);
    EXPECT_EQ(frame->getDestinationRectangle().bottom, 120);
    EXPECT_FALSE(frame->ownsBitmap());
    // A later createBitMap replaces the playback's bitmap. The earlier frame's shared pointer
    // keeps the old 10-wide one alive.
    playback.createBitMap(4, 4);
    EXPECT_EQ(bitmapWidth(*frame->getBitMap()), 10) << "a frame keeps its bitmap alive after a replacement";
}
