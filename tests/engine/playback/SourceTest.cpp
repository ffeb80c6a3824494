// The leaves: decoding only when the clip time moves, frame buffers that
// follow the drawn size, scripts that restart at the clip's start.

#include <gtest/gtest.h>

#include <memory>

#include "PlaybackWorld.h"
#include "core/ServiceManager.h"
#include "playback/ForcedZoneDestinationRectangleCalculator.h"
#include "playback/PatternPlayback.h"
#include "playback/SystemVideoPlayback.h"
#include "playback/ZoneDestinationRectangleCalculator.h"

class SourceTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        ASSERT_TRUE(world.video) << "the video plug-in is needed";
        counting = std::make_shared<CountingVideoService>(world.video);
        T_StaticSingleton<ServiceManager>::Instance().setFFmpegService(counting);
    }
    std::shared_ptr<CountingVideoService> counting;
};

TEST_F(SourceTest, VideoDecodesOnlyWhenItsTimeMovesAndSeeksOnlyBack) {
    auto attributes = attributesFor(160, 120);
    std::unique_ptr<SystemVideoFile> element(systemVideo(world.clip, 0, 48));
    SystemVideoPlayback leaf(element.get(), attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
    ASSERT_TRUE(leaf.hasPlayer());
    EXPECT_EQ(leaf.getMovieWidth(), PlaybackWorld::kVideoWidth);
    EXPECT_EQ(leaf.getMovieHeight(), PlaybackWorld::kVideoHeight);

    leaf.jumpTo(1000);
    std::shared_ptr<Frame> first = leaf.getFrame();
    ASSERT_NE(first->getBitMap(), nullptr);
    EXPECT_FALSE(first->ownsBitmap());
    std::shared_ptr<Frame> again = leaf.getFrame();
    EXPECT_EQ(counting->decodes, 1) << "an unchanged time decodes once";
    EXPECT_EQ(again->getBitMap(), first->getBitMap());

    leaf.jumpTo(1500);
    leaf.getFrame();
    EXPECT_EQ(counting->decodes, 2);
    EXPECT_EQ(counting->seeks, 0) << "forward needs no seek";
    leaf.jumpTo(200);
    leaf.getFrame();
    EXPECT_EQ(counting->decodes, 3);
    EXPECT_EQ(counting->seeks, 1) << "back in time seeks first";
}

TEST_F(SourceTest, FrameBufferFollowsTheDrawnSizeNeverAboveTheVideo) {
    struct Case {
        const char* name;
        int outputWidth, outputHeight;
        long expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {"smaller than the video", 80, 60, 80, 60},
        {"larger than the video", 320, 240, 160, 120},
    };
    for (const Case& c : cases) {
        auto attributes = attributesFor(c.outputWidth, c.outputHeight);
        std::unique_ptr<SystemVideoFile> element(systemVideo(world.clip, 0, 48));
        SystemVideoPlayback leaf(element.get(), attributes,
                                 std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
        EXPECT_EQ(counting->bufferWidth, c.expectedWidth) << c.name;
        EXPECT_EQ(counting->bufferHeight, c.expectedHeight) << c.name;
        leaf.jumpTo(100);
        std::shared_ptr<Frame> frame = leaf.getFrame();
        ASSERT_NE(frame->getBitMap(), nullptr) << c.name;
        EXPECT_EQ(bitmapWidth(*frame->getBitMap()), c.expectedWidth) << c.name;
    }

    // The forced calculator of a 1920 x 1080 video into 300 x 200.
    auto attributes = attributesFor(300, 200);
    ForcedZoneDestinationRectangleCalculator forced(attributes, 1920, 1080);
    CRect r = forced.calculateDestinationRectangle(CRect{0, 0, 0, 0});
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 168);
}

TEST_F(SourceTest, PatternRestartsOnceWhenItComesBackToItsStart) {
    auto attributes = attributesFor(160, 120);
    std::unique_ptr<PatternFile> element(pattern("solid-FFFFFF.pat", 0, 16));
    PatternPlayback leaf(element.get(), attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
    ASSERT_TRUE(leaf.hasContext());
    FakeScriptService::Context* context = scripts->last;
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->inits, 1);
    EXPECT_FALSE(leaf.isInfinite());
    int settings = context->rotations;

    for (double t : {40.0, 0.0, 0.0, 40.0}) {
        leaf.jumpTo(t);
        std::shared_ptr<Frame> frame = leaf.getFrame();
        EXPECT_NE(frame->getBitMap(), nullptr) << "at " << t;
    }
    EXPECT_EQ(context->renders, (std::vector<unsigned>{40, 0, 40}));
    EXPECT_EQ(context->inits, 2) << "one restart at the first 0";
    EXPECT_EQ(context->rotations, settings + 1) << "settings applied again with the restart";

    attributes->setSize(80, 60);
    leaf.getFrame();
    EXPECT_EQ(context->resizes, 1) << "a new drawn size resizes the script";

    scripts->scriptLength = 0;
    std::unique_ptr<PatternFile> endless(pattern("solid-FFFFFF.pat", 0, 16));
    PatternPlayback infinite(endless.get(), attributes,
                             std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
    EXPECT_TRUE(infinite.isInfinite());
}

TEST_F(SourceTest, MissingServicesLeaveLeavesWithoutPictures) {
    T_StaticSingleton<ServiceManager>::Instance().setFFmpegService(nullptr);
    T_StaticSingleton<ServiceManager>::Instance().setTrellScriptService(nullptr);
    auto attributes = attributesFor(160, 120);
    std::unique_ptr<SystemVideoFile> video(systemVideo(world.clip, 0, 48));
    SystemVideoPlayback videoLeaf(video.get(), attributes,
                                  std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
    std::unique_ptr<PatternFile> script(pattern("solid-FFFFFF.pat", 0, 16));
    PatternPlayback patternLeaf(script.get(), attributes,
                                std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
    EXPECT_TRUE(videoLeaf.jumpTo(100));
    EXPECT_TRUE(patternLeaf.jumpTo(100));
    EXPECT_EQ(videoLeaf.getFrame()->getBitMap(), nullptr);
    EXPECT_EQ(patternLeaf.getFrame()->getBitMap(), nullptr);
}
