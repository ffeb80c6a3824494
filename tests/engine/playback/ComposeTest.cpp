// Composed frames: small sequences built into trees and mixed through the
// real blitter plug-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "PlaybackWorld.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "playback/FFmpegPlayback.h"
#include "playback/BitmapPlayback.h"
#include "playback/CuePlaybackEffect.h"
#include "playback/FixedPlaybackEffect.h"
#include "playback/Mixer.h"
#include "playback/PlaybackEffect.h"
#include "playback/PlaybackFactory.h"
#include "playback/SequencePlayback.h"
#include "playback/ZoneDestinationRectangleCalculator.h"
#include "playback/commands/ChangePlaybackEffectCommand.h"

namespace {

// Brightness weighted 1, 1.5 and 0.5 for red, green and blue, using shifts. rgb(200,100,50) gives
// 200+100+50+25 = 375 and rgb(60,120,180) gives 60+120+60+90 = 330, so MIN keeps the destination
// and MAX the source.
int luma(uint32_t p) { return red(p) + green(p) + (green(p) >> 1) + (blue(p) >> 1); }

// Applies op to each channel in turn, with the source channel as its first argument.
uint32_t perChannel(uint32_t s, uint32_t d, const std::function<int(int, int)>& op) {
    return rgb(op(red(s), red(d)), op(green(s), green(d)), op(blue(s), blue(d)));
}

// What one unmasked mode makes of source s over destination d.
uint32_t blend(Transfert_modes mode, uint32_t s, uint32_t d, int w) {
    switch (mode) {
    case TRANSFERT_COPY: return s;
    case TRANSFERT_TRANS:
        // Transparency 0 and 255 give the destination and the source exactly. Between them the mix
        // shifts by 8, dividing by 256: at w = 128, red is (200*128 + 60*127) >> 8 = 33220 >> 8 =
        // 129.
        if (w <= 0) return d;
        if (w >= 255) return s;
        return perChannel(s, d, [w](int a, int b) { return (a * w + b * (255 - w)) >> 8; });
    case TRANSFERT_ADD: return perChannel(s, d, [](int a, int b) { return std::min(a + b, 255); });
    // SUB takes the source from the destination and clamps at 0: red 60 - 200 gives 0, blue 180 -
    // 50 gives 130. MUL gives red 200*60 >> 8 = 46.
    case TRANSFERT_SUB: return perChannel(s, d, [](int a, int b) { return std::max(b - a, 0); });
    case TRANSFERT_MUL: return perChannel(s, d, [](int a, int b) { return (a * b) >> 8; });
    case TRANSFERT_MIN: return luma(s) < luma(d) ? s : d;
    case TRANSFERT_MAX: return luma(s) > luma(d) ? s : d;
    }
    return d;
}

}  // namespace

// Playback tests on the PlaybackTest fixture, whose zones, scripts, world and attributesFor are
// used throughout; each test starts from a 160 x 120 output.
class ComposeTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        attributes = attributesFor(160, 120);
    }

    // Builds the tree of the sequence, moves it to ms and composes one frame.
    std::shared_ptr<Frame> compose(Sequence& sequence, double ms) {
        // Every call builds a new tree, and tree.reset frees the previous one. A sequence from
        // which the factory builds nothing gives null, which callers assert against.
        PlaybackFactory factory(attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes), false);
        sequence.acceptVisit(&factory);
        tree.reset(factory.getConstructedPlayback());
        if (!tree) return nullptr;
        tree->jumpTo(ms);
        return tree->getFrame();
    }

    std::shared_ptr<PlaybackAttributes> attributes;
    std::unique_ptr<Playback> tree;
};

// A mixer with no inputs still gives a frame that owns its bitmap, is sized to the output and is
// zero; every 7th row and 3rd column is sampled.
TEST_F(ComposeTest, EmptyMixerGivesAClearedFrameOfTheOutputSize) {
    Mixer mixer(7, attributes);
    std::shared_ptr<Frame> frame = mixer.getFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->getBitMap(), nullptr);
    EXPECT_TRUE(frame->ownsBitmap());
    EXPECT_EQ(bitmapWidth(*frame->getBitMap()), 160);
    EXPECT_EQ(bitmapHeight(*frame->getBitMap()), 120);
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 160; x += 3) ASSERT_EQ(pixelAt(frame->getBitMap(), x, y), 0u) << x << "," << y;
}

TEST_F(ComposeTest, NoBlitterNoFrame) {
    // With no blitter service the mixer makes no frame.
    T_StaticSingleton<ServiceManager>::Instance().setBlitterService(nullptr);
    Mixer mixer(7, attributes);
    EXPECT_EQ(mixer.getFrame(), nullptr);
    EXPECT_FALSE(mixer.jumpToNextFrame()) << "the time of an empty mixer has ended";
}

TEST_F(ComposeTest, OutputBitmapsDoNotNeedTheVideoPlugin) {
    // Unsetting the video service shows a pattern needs none of it to draw.
    T_StaticSingleton<ServiceManager>::Instance().setFFmpegService(nullptr);
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-336699.pat", 0, 16)})});
    std::shared_ptr<Frame> frame = compose(*sequence, 100);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 80, 60)), "#336699");
}

TEST_F(ComposeTest, LayerZeroIsDrawnOnTop) {
    // The fourth argument to pattern selects the zone, so layer 0 is drawn in zone 1. The mixer
    // holds layer 1 at index 0 and layer 0 at index 1, so layer 0 is blended last and shows on
    // top.
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 16, 1)}),
                                layerOf(1, {pattern("solid-0000FF.pat", 0, 16)})});
    zones->zones[1] = CRect{0, 0, 60, 80};  // layer 0 covers the top-left quarter
    std::shared_ptr<Frame> frame = compose(*sequence, 100);
    ASSERT_NE(frame, nullptr);
    auto* mixer = dynamic_cast<Mixer*>(tree.get());
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->getPlaybackCount(), 2);
    EXPECT_EQ(mixer->getPlaybackForIndex(0)->getVisualElementId(), sequence->getLayer(1)->getId());
    EXPECT_EQ(mixer->getPlaybackForIndex(1)->getVisualElementId(), sequence->getLayer(0)->getId());
    // Zone 1 ends at x 80 and y 60, so 79,59 is still red, while 80,59 and 10,60 fall outside it
    // and show layer 1.
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 10, 10)), "#FF0000") << "layer 0 over layer 1";
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 79, 59)), "#FF0000");
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 80, 59)), "#0000FF") << "outside layer 0's zone";
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 10, 60)), "#0000FF");
}

TEST_F(ComposeTest, EachMixingModeBlendsOverTheLayersBelow) {
    // The same colours as the two solid patterns, C86432 and 3C78B4, so blend can predict every
    // mixed pixel.
    const uint32_t s = rgb(200, 100, 50);
    const uint32_t d = rgb(60, 120, 180);
    struct Case {
        const char* name;
        Transfert_modes mode;
        int transparency;
    };
    const Case cases[] = {
        {"COPY", TRANSFERT_COPY, 255}, {"TRANS 128", TRANSFERT_TRANS, 128}, {"TRANS 64", TRANSFERT_TRANS, 64},
        {"TRANS 0", TRANSFERT_TRANS, 0}, {"TRANS 255", TRANSFERT_TRANS, 255}, {"ADD", TRANSFERT_ADD, 128},
        {"SUB", TRANSFERT_SUB, 128},   {"MUL", TRANSFERT_MUL, 128},         {"MIN", TRANSFERT_MIN, 128},
        {"MAX", TRANSFERT_MAX, 128},
    };
    for (const Case& c : cases) {
        PatternFile* top = pattern("solid-C86432.pat", 0, 16);
        top->getMixingSettings().setCopyMode(c.mode);
        top->getMixingSettings().setTransparency(c.transparency);
        auto sequence = sequenceOf({layerOf(0, {top}), layerOf(1, {pattern("solid-3C78B4.pat", 0, 16)})});
        std::shared_ptr<Frame> frame = compose(*sequence, 200);
        ASSERT_NE(frame, nullptr) << c.name;
        uint32_t expected = blend(c.mode, s, d, c.transparency);
        // Two corners and one inner point must all match, since each layer fills the whole output.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{81, 47}, std::pair{159, 119}})
            EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), x, y)), hexColour(expected))
                << c.name << " at " << x << "," << y;
    }
}

TEST_F(ComposeTest, ZonesHangingOverTheEdgeAreClipped) {
    // A gradient drawn in a zone of 200 x 100 that starts 20 left of and 10 above the output.
    zones->zones[5] = CRect{-10, -20, 90, 180};
    auto sequence = sequenceOf({layerOf(0, {pattern("gradient.pat", 0, 16, 5)})});
    std::shared_ptr<Frame> frame = compose(*sequence, 0);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(scripts->last, nullptr);
    EXPECT_EQ(bitmapWidth(*scripts->last->bitmap), 200);
    EXPECT_EQ(bitmapHeight(*scripts->last->bitmap), 100);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{159, 79}, std::pair{33, 44}})
        EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), x, y)), hexColour(rgb(x + 20, y + 10, 0x40)))
            << "output pixel " << x << "," << y << " shows source pixel " << x + 20 << "," << y + 10;
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 10, 89)), hexColour(rgb(30, 99, 0x40))) << "last row of the zone";
    EXPECT_EQ(pixelAt(frame->getBitMap(), 10, 90), 0u) << "below the zone";
    EXPECT_EQ(pixelAt(frame->getBitMap(), 10, 119), 0u);

    // Rows -300 to -100 lie wholly above the output, so clipping leaves nothing to draw and the
    // frame stays zero.
    zones->zones[6] = CRect{0, -300, 50, -100};
    auto outside = sequenceOf({layerOf(0, {pattern("solid-FFFFFF.pat", 0, 16, 6)})});
    frame = compose(*outside, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(pixelAt(frame->getBitMap(), 0, 0), 0u) << "a zone wholly outside draws nothing";
}

TEST_F(ComposeTest, LumaKeyTakesTheSourceOnlyInsideTheKeyedRange) {
    // Left half white (outside the range), right half mid grey (inside).
    PatternFile* keyed = pattern("halves-FFFFFF-808080.pat", 0, 16);
    MixingSettings& mixing = keyed->getMixingSettings();
    // Centre 128 and width 16 take in grey 0x80 but not white. With PASS the grey is kept and the
    // white lets the blue layer show; REJECT swaps the two.
    mixing.setMaskMode(MASK_LUMINANCE);
    mixing.setMaskCenter(128);
    mixing.setMaskWidth(16);
    mixing.setMaskSlope(4);
    mixing.setMaskFilterType(MASK_FILTER_PASS);
    auto sequence = sequenceOf({layerOf(0, {keyed}), layerOf(1, {pattern("solid-0000C8.pat", 0, 16)})});
    std::shared_ptr<Frame> frame = compose(*sequence, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 10, 10)), "#0000C8") << "white is keyed out";
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 150, 10)), "#808080") << "grey is kept";

    mixing.setMaskFilterType(MASK_FILTER_REJECT);
    // The clone goes into a new sequence and gets REJECT on its own settings, so it doesn't rely
    // on the original's change made just above.
    auto rejecting = sequenceOf({layerOf(0, {keyed->clone()}), layerOf(1, {pattern("solid-0000C8.pat", 0, 16)})});
    rejecting->getLayer(0)->getVisualElement(0)->getMixingSettings().setMaskFilterType(MASK_FILTER_REJECT);
    frame = compose(*rejecting, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 10, 10)), "#FFFFFF") << "reject: white is kept";
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 150, 10)), "#0000C8") << "reject: grey is cut out";
}

TEST_F(ComposeTest, ChromaKeyTakesTheSourceOnlyNearTheKeyedHue) {
    // Left half red (hue 0), right half green; the key passes red.
    PatternFile* keyed = pattern("halves-FF0000-00FF00.pat", 0, 16);
    MixingSettings& mixing = keyed->getMixingSettings();
    // Centre 0 and width 40 pass red but not green, so green lets the white layer beneath show.
    mixing.setMaskMode(MASK_CHROMINANCE);
    mixing.setMaskCenter(0);
    mixing.setMaskWidth(40);
    mixing.setMaskSlope(10);
    mixing.setMaskFilterType(MASK_FILTER_PASS);
    auto sequence = sequenceOf({layerOf(0, {keyed}), layerOf(1, {pattern("solid-FFFFFF.pat", 0, 16)})});
    std::shared_ptr<Frame> frame = compose(*sequence, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 10, 50)), "#FF0000") << "red passes the key";
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 150, 50)), "#FFFFFF") << "green is keyed out";
}

TEST_F(ComposeTest, DisabledLayerShowsNothingWhileItsTimeRuns) {
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 16)}),
                                layerOf(1, {pattern("solid-0000FF.pat", 0, 16)})});
    // A disabled layer draws nothing, yet the tree's time still reaches 300 ms.
    sequence->getLayer(0)->setEnabled(false);
    std::shared_ptr<Frame> frame = compose(*sequence, 300);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 80, 60)), "#0000FF");
    EXPECT_DOUBLE_EQ(tree->getPosition(), 300.0);
}

TEST_F(ComposeTest, PictureLayerOverTheTestVideo) {
    ASSERT_TRUE(world.video && world.images) << "the video and image plug-ins are needed";
    // The clip lasts 3000 ms: 48 cells at 120 bpm, so clip time = sequence time.
    zones->zones[3] = CRect{10, 20, 50, 80};
    auto sequence = sequenceOf({layerOf(0, {systemVideo(world.picture, 0, 48, 3)}),
                                layerOf(1, {systemVideo(world.clip, 0, 48)})});
    for (int ms : {50, 1250, 2550}) {
        std::shared_ptr<Frame> frame = compose(*sequence, ms);
        ASSERT_NE(frame, nullptr);
        const CBitMap* b = frame->getBitMap();
        auto* wrapper = dynamic_cast<FixedPlaybackEffect*>(
            attributes->getVisualPlayback(sequence->getLayer(1)->getVisualElement(0)->getId()));
        ASSERT_NE(wrapper, nullptr);
        auto* leaf = dynamic_cast<FFmpegPlayback*>(wrapper->getLeaf());
        ASSERT_NE(leaf, nullptr);
        ASSERT_TRUE(leaf->hasPlayer());
        EXPECT_NEAR(leaf->getRealDuration(), 3000.0, 100.0);
        // The clip's frames last 100 ms each.
        int frameNumber = static_cast<int>(leaf->getRealPosition()) / 100;
        int grey = PlaybackWorld::videoGrey(frameNumber);
        for (auto [x, y] : {std::pair{5, 5}, std::pair{150, 40}, std::pair{100, 20}}) {
            uint32_t p = pixelAt(b, x, y);
            EXPECT_NEAR(red(p), grey, 4) << "video frame " << frameNumber << " at " << x << "," << y;
            EXPECT_NEAR(green(p), grey, 4) << "video frame " << frameNumber << " at " << x << "," << y;
            EXPECT_NEAR(blue(p), grey, 4) << "video frame " << frameNumber << " at " << x << "," << y;
        }
        uint32_t bottom = pixelAt(b, 80, 100);
        EXPECT_LE(red(bottom) + green(bottom) + blue(bottom), 12) << "bottom half of the video is black";
        // The 60 x 40 picture fills its zone one to one: red left, blue right.
        EXPECT_EQ(hexColour(pixelAt(b, 25, 15)), hexColour(rgb(200, 30, 30))) << "frame " << frameNumber;
        EXPECT_EQ(hexColour(pixelAt(b, 75, 45)), hexColour(rgb(30, 30, 200))) << "frame " << frameNumber;
    }
}

TEST_F(ComposeTest, FixedColourEffectAppliesTheElementGains) {
    PatternFile* element = pattern("solid-C86432.pat", 0, 16);
    // Green gain 0 on the top element removes its green, turning C86432 into C80032.
    element->getMixingSettings().setEffectG(0);
    auto sequence = sequenceOf({layerOf(0, {element}), layerOf(1, {pattern("solid-FFFFFF.pat", 0, 16)})});
    sequence->getLayer(1)->getVisualElement(0)->getMixingSettings().setCopyMode(TRANSFERT_COPY);
    std::shared_ptr<Frame> frame = compose(*sequence, 100);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 40, 40)), "#C80032") << "green gain 0";

    // The white element keeps full gains, so its wrapper's effect stays off and passes the leaf's
    // frame without owning it.
    auto* wrapper =
        dynamic_cast<FixedPlaybackEffect*>(attributes->getVisualPlayback(sequence->getLayer(1)->getVisualElement(0)->getId()));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_FALSE(wrapper->getEffect()->isEnabled()) << "full gains: no effect";
    std::shared_ptr<Frame> passed = wrapper->getFrame();
    ASSERT_NE(passed, nullptr);
    EXPECT_FALSE(passed->ownsBitmap()) << "the leaf's own frame reaches the layer";

    // The top element's effect is on, so it returns a frame that owns its bitmap and carries copy
    // mode COPY and the element's duration of 16.
    auto* applied = dynamic_cast<FixedPlaybackEffect*>(attributes->getVisualPlayback(element->getId()));
    ASSERT_NE(applied, nullptr);
    EXPECT_TRUE(applied->getEffect()->isEnabled());
    std::shared_ptr<Frame> owned = applied->getFrame();
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->ownsBitmap());
    EXPECT_EQ(owned->getCopyMode(), TRANSFERT_COPY);
    EXPECT_EQ(owned->getDuration(), 16);
}

TEST_F(ComposeTest, CueEffectShowsInTheMixedFrameAndFollowsItsChanges) {
    PatternFile* element = pattern("solid-C86432.pat", 0, 16);
    auto invert = std::make_shared<VisualEffect>("Invert", 0);
    invert->setEnabled(true);
    element->setEffect(invert);
    auto sequence = sequenceOf({layerOf(0, {element})});
    std::shared_ptr<Frame> frame = compose(*sequence, 100);
    ASSERT_NE(frame, nullptr);
    // Inverting C86432 channel by channel gives 55, 155, 205, that is #379BCD.
    // FakeEffects::lastTime shows the effect got the cue's time, 100.
    const std::string inverted = hexColour(rgb(255 - 0xC8, 255 - 0x64, 255 - 0x32));
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 40, 40)), inverted) << "the cue's effect is mixed in";
    EXPECT_EQ(FakeEffects::lastTime.load(), 100) << "the effect runs on the cue's own time";

    // The tree runs a copy: a later change of the model's object waits for its command.
    invert->setEnabled(false);
    EXPECT_EQ(hexColour(pixelAt(tree->getFrame()->getBitMap(), 40, 40)), inverted);

    // Borrows the tree for the commands: it stays owned by `tree` whatever returns early.
    std::shared_ptr<Playback> root(std::shared_ptr<Playback>(), tree.get());
    struct Case {
        const char* name;
        std::shared_ptr<VisualEffect> effect;
        std::string centre;
    };
    auto disabled = std::make_shared<VisualEffect>("Invert", 0);
    disabled->setEnabled(false);
    auto unknown = std::make_shared<VisualEffect>("Unknown", 0);
    unknown->setEnabled(true);
    auto gains = std::make_shared<VisualEffect>("RGBControl", 3);
    gains->setParam(0, 255);
    gains->setParam(1, 0);
    gains->setParam(2, 0);
    gains->setEnabled(true);
    // Each command replaces the cue's effect in the tree. No effect, a disabled one, or a name the
    // plug-in doesn't know leaves the plain colour. RGBControl with gains 255, 0, 0 keeps only
    // red, giving #C80000.
    const Case cases[] = {{"no effect", nullptr, "#C86432"},
                          {"inverted again", invert, inverted},
                          {"disabled", disabled, "#C86432"},
                          {"unknown to the plug-in", unknown, "#C86432"},
                          {"another effect", gains, "#C80000"}};
    // invert was disabled above to show the tree ignores the model's object; it is enabled again
    // for the "inverted again" case.
    invert->setEnabled(true);
    for (const Case& c : cases) {
        ChangePlaybackEffectCommand(root, element->getId(), c.effect).execute();
        std::shared_ptr<Frame> next = root->getFrame();
        ASSERT_NE(next, nullptr) << c.name;
        EXPECT_EQ(hexColour(pixelAt(next->getBitMap(), 40, 40)), c.centre) << c.name;
    }
    ChangePlaybackEffectCommand(root, 987654, invert).execute();  // an unknown cue changes nothing
    // The unknown id left the last case's RGBControl result in place.
    EXPECT_EQ(hexColour(pixelAt(root->getFrame()->getBitMap(), 40, 40)), "#C80000");
}

TEST_F(ComposeTest, RunningEffectOnAnElement) {
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-C86432.pat", 0, 16)})});
    PlaybackFactory factory(attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes), false);
    sequence->acceptVisit(&factory);
    tree.reset(factory.getConstructedPlayback());
    tree->jumpTo(100);
    long long elementId = sequence->getLayer(0)->getVisualElement(0)->getId();
    Playback* element = attributes->getVisualPlayback(elementId);
    ASSERT_NE(element, nullptr);

    auto effect = std::make_shared<VisualEffect>("Invert", 0);
    effect->setEnabled(true);
    // This effect wraps the element's playback directly, outside the tree, and runs on the output
    // effect time, 1234, as lastTime confirms.
    attributes->setOutputEffectTime(1234);
    PlaybackEffect running(element, effect, attributes);
    std::shared_ptr<Frame> first = running.getFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ownsBitmap());
    EXPECT_EQ(hexColour(pixelAt(first->getBitMap(), 5, 5)), hexColour(rgb(255 - 200, 255 - 100, 255 - 50)));
    EXPECT_EQ(FakeEffects::lastTime.load(), 1234);
    EXPECT_EQ(first->getCopyMode(), TRANSFERT_COPY);
    EXPECT_EQ(first->getDestinationRectangle().right, 160);
    EXPECT_EQ(first->getDuration(), 16);

    // The same size and name on the next frame keep the running instance, so starts stays at 1.
    running.getFrame();
    EXPECT_EQ(FakeEffects::starts.load(), 1) << "same size and name: the instance is kept";

    // A new output size resizes the leaf's picture: the instance restarts once.
    attributes->setSize(80, 60);
    running.getFrame();
    running.getFrame();
    EXPECT_EQ(FakeEffects::starts.load(), 2);
    EXPECT_EQ(FakeEffects::ends.load(), 1);

    // A name the plug-in doesn't know ends the running instance (ends becomes 2), and the leaf's
    // frame passes through unowned.
    effect->setName("Unknown");
    std::shared_ptr<Frame> passed = running.getFrame();
    ASSERT_NE(passed, nullptr);
    EXPECT_FALSE(passed->ownsBitmap()) << "an unknown effect passes the frame";
    EXPECT_EQ(FakeEffects::ends.load(), 2);

    effect->setName("Invert");
    effect->setEnabled(false);
    EXPECT_FALSE(running.getFrame()->ownsBitmap()) << "a disabled effect passes the frame";
}

TEST_F(ComposeTest, BitmapSourcesMixInTheMixer) {
    // below is a 16 x 12 bitmap from createBitMap. above is 8 x 8 with every byte 0x40.
    Mixer mixer(9, attributes);
    auto* below = new BitmapPlayback(attributes);
    below->createBitMap(16, 12);
    below->setCopyMode(TRANSFERT_COPY);
    auto* above = new BitmapPlayback(attributes);
    CBitMap* dark = AllocBitmap(8, 8, 32, 0);
    std::memset(dark->data, 0x40, static_cast<size_t>(dark->rowBytes) * 8);
    // ReleaseBitmap is the deleter matching AllocBitmap.
    above->setBitMap(std::shared_ptr<CBitMap>(dark, &ReleaseBitmap));
    // SUB takes 0x40 from each channel of what lies below, giving BF out of FF.
    above->setCopyMode(TRANSFERT_SUB);
    mixer.addPlayback(below);
    mixer.addPlayback(above);
    std::shared_ptr<Frame> frame = mixer.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 80, 60)), "#BFBFBF");
}

TEST_F(ComposeTest, PicturesTooShortForTheirWidthAreSkipped) {
    Mixer mixer(9, attributes);
    auto* below = new BitmapPlayback(attributes);
    below->createBitMap(16, 12);
    below->setCopyMode(TRANSFERT_COPY);
    auto* broken = new BitmapPlayback(attributes);
    // Rows of 4 bytes for a width of 64 pixels, as a faulty plug-in might hand over.
    auto* record = new CBitMap{};
    // static, so the pixels outlive the frame; the shared_ptr below deletes only the record.
    static uint32_t pixels[4] = {0, 0, 0, 0};
    record->data = pixels;
    record->bitsPerPixel = 32;
    // Top, left, bottom, right: 64 pixels wide and 4 tall. At 4 bytes a pixel, a row of 64 would
    // need 256 bytes, but rowBytes says 4. The mixer must skip it, leaving the white picture
    // below.
    record->bounds = CRect{0, 0, 4, 64};
    record->rowBytes = 4;
    broken->setBitMap(std::shared_ptr<CBitMap>(record));
    broken->setCopyMode(TRANSFERT_COPY);
    mixer.addPlayback(below);
    mixer.addPlayback(broken);
    std::shared_ptr<Frame> frame = mixer.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hexColour(pixelAt(frame->getBitMap(), 80, 60)), "#FFFFFF") << "the broken picture was not drawn";
}

TEST_F(ComposeTest, EmptyOutputsAndCanvasesComposeWithoutFault) {
    struct Case {
        const char* name;
        int width, height, canvasWidth, canvasHeight;
    };
    // Zero-sized output, canvas, or both, with bpm 0. Each must still give a frame as wide as
    // getAspectRatioPreservedWidth, with a bar of at least 1, and must move to the next frame
    // without fault.
    const Case cases[] = {
        {"output 0 x 0", 0, 0, 160, 120},
        {"canvas 0 x 0", 160, 120, 0, 0},
        {"both empty", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        attributes = std::make_shared<PlaybackAttributes>(c.width, c.height, 0);
        attributes->setCanvasSize(c.canvasWidth, c.canvasHeight);
        attributes->setBpm(0);
        // Canvas in top, left, bottom, right order, narrowed to int16_t.
        zones->canvas = CRect{0, 0, static_cast<int16_t>(c.canvasHeight), static_cast<int16_t>(c.canvasWidth)};
        auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 16)}),
                                    layerOf(1, {pattern("gradient.pat", 4, 0)})});
        std::shared_ptr<Frame> frame = compose(*sequence, 100);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(bitmapWidth(*frame->getBitMap()), attributes->getAspectRatioPreservedWidth()) << c.name;
        EXPECT_GE(frame->getTimesInBeats().bar, 1) << c.name;
        tree->jumpToNextFrame();
    }
}
