// The leaves: decoding only when the clip time moves, frame buffers that
// follow the drawn size, scripts that restart at the clip's start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "OpenDescriptors.h"
#include "PlaybackWorld.h"
#include "core/ServiceManager.h"
#include "core/OpenFiles.h"
#include "playback/ForcedZoneDestinationRectangleCalculator.h"
#include "playback/ImagePlayback.h"
#include "playback/Mixer.h"
#include "playback/PlaybackFactory.h"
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
    ASSERT_TRUE(leaf.isPlayable());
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
        leaf.jumpTo(100);
        std::shared_ptr<Frame> frame = leaf.getFrame();
        EXPECT_EQ(counting->bufferWidth, c.expectedWidth) << c.name;
        EXPECT_EQ(counting->bufferHeight, c.expectedHeight) << c.name;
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
    EXPECT_FALSE(leaf.isInfinite());

    leaf.jumpTo(40.0);
    EXPECT_NE(leaf.getFrame()->getBitMap(), nullptr) << "at 40";
    ASSERT_TRUE(leaf.hasContext());
    FakeScriptService::Context* context = scripts->last;
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->inits, 1);
    int settings = context->rotations;

    for (double t : {0.0, 0.0, 40.0}) {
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
    std::unique_ptr<PatternFile> endless(pattern("solid-000000.pat", 0, 16));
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

// A long sequence of videos of two files holds a decoder, and a file, only
// for the element that plays on each layer: each file is asked once when the
// tree is built, and everything is given back when the tree stops.
TEST_F(SourceTest, VideosHoldTheirFilesOnlyWhilePlaying) {
    std::string second = world.folder + "second-clip.mp4";
    std::filesystem::copy_file(world.clip, second, std::filesystem::copy_options::overwrite_existing);
    auto sequence = sequenceOf({layerOf(0, {}), layerOf(1, {})});
    const int elements = 60;
    for (int i = 0; i < elements; ++i)
        sequence->getLayer(i % 2)->addElement(systemVideo(i % 4 < 2 ? world.clip : second, (i / 2) * 4, 4));
    const long openBefore = OpenFiles::countOpen();
    auto attributes = attributesFor(160, 120);
    PlaybackFactory factory(attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes), false);
    sequence->acceptVisit(&factory);
    std::unique_ptr<Playback> tree(factory.getConstructedPlayback());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(counting->probes, 2) << "each file is asked once";
    EXPECT_EQ(counting->open, 0) << "nothing is opened before it plays";
    EXPECT_EQ(OpenFiles::countOpen(), openBefore) << "building keeps no file open";

    const double cell = 125.0 / (attributes->getBpm() / 60.0);
    int mostOpen = 0;
    long mostFiles = 0;
    for (int step = 0; step < elements / 2; ++step) {
        tree->jumpTo((step * 4 + 1) * cell);
        ASSERT_NE(tree->getFrame(), nullptr) << "step " << step;
        mostOpen = std::max(mostOpen, counting->open);
        mostFiles = std::max(mostFiles, OpenFiles::countOpen() - openBefore);
    }
    EXPECT_EQ(mostOpen, 2) << "one decoder per playing layer";
    EXPECT_LE(mostFiles, 2) << "one file per playing layer";
    EXPECT_GT(counting->decodes, 0);
    tree->stop();
    EXPECT_EQ(counting->open, 0) << "a stopped tree holds no decoder";
    EXPECT_EQ(OpenFiles::countOpen(), openBefore) << "a stopped tree holds no file";
}

// A long sequence of patterns holds a script (an engine and a surface each)
// only for the element that plays on each layer: each script file is asked
// for its length once when the tree is built, a pattern that plays keeps its
// script from frame to frame, and everything is given back when the tree stops.
TEST_F(SourceTest, PatternsHoldTheirScriptOnlyWhilePlaying) {
    auto sequence = sequenceOf({layerOf(0, {}), layerOf(1, {})});
    const int elements = 60;
    const char* names[] = {"solid-FF0000.pat", "solid-00FF00.pat", "solid-0000FF.pat"};
    for (int i = 0; i < elements; ++i)
        sequence->getLayer(i % 2)->addElement(pattern(names[(i / 2) % 3], (i / 2) * 4, 4));
    auto attributes = attributesFor(160, 120);
    PlaybackFactory factory(attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes), false);
    sequence->acceptVisit(&factory);
    std::unique_ptr<Playback> tree(factory.getConstructedPlayback());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(scripts->loaded.size(), 3u) << "each script is asked once";
    EXPECT_EQ(scripts->liveContexts(), 0) << "no script is held before it plays";

    const double cell = 125.0 / (attributes->getBpm() / 60.0);
    int mostLive = 0;
    for (int step = 0; step < elements / 2; ++step) {
        const size_t loadsBefore = scripts->loaded.size();
        // Twice inside each element: the second frame draws with the script the first one loaded.
        for (double offset : {1.0, 2.0}) {
            tree->jumpTo((step * 4 + offset) * cell);
            std::shared_ptr<Frame> frame = tree->getFrame();
            ASSERT_NE(frame, nullptr) << "step " << step;
            EXPECT_NE(frame->getBitMap(), nullptr) << "step " << step;
            mostLive = std::max(mostLive, scripts->liveContexts());
        }
        EXPECT_EQ(scripts->loaded.size(), loadsBefore + 2) << "step " << step << ": one load per playing layer";
    }
    EXPECT_EQ(mostLive, 2) << "one script per playing layer";
    tree->stop();
    EXPECT_EQ(scripts->liveContexts(), 0) << "a stopped tree holds no script";

    // Played again after the stop, a pattern loads and starts its script anew.
    tree->jumpTo(cell);
    ASSERT_NE(tree->getFrame(), nullptr);
    EXPECT_EQ(scripts->liveContexts(), 2);
    ASSERT_NE(scripts->last, nullptr);
    EXPECT_EQ(scripts->last->inits, 1);
    tree.reset();
    EXPECT_EQ(scripts->liveContexts(), 0);
}

// The program closing stops the scripts: a pattern of a tree built before
// then starts no script afterwards, which would run as usual and could hold
// the close for its time limit; a tree built afterwards draws as usual.
TEST_F(SourceTest, APatternBuiltBeforeTheScriptsWereStoppedStartsNoScript) {
    auto attributes = attributesFor(160, 120);
    auto calculator = std::make_shared<ZoneDestinationRectangleCalculator>(attributes);
    std::unique_ptr<PatternFile> element(pattern("solid-FFFFFF.pat", 0, 16));
    PatternPlayback before(element.get(), attributes, calculator);
    scripts->abortScripts();
    const size_t loads = scripts->loaded.size();
    before.jumpTo(40);
    EXPECT_EQ(before.getFrame()->getBitMap(), nullptr);
    EXPECT_FALSE(before.hasContext());
    EXPECT_EQ(scripts->loaded.size(), loads) << "no script was started";

    PatternPlayback after(element.get(), attributes, calculator);
    after.jumpTo(40);
    EXPECT_NE(after.getFrame()->getBitMap(), nullptr);
    EXPECT_TRUE(after.hasContext());
}

// A picture is loaded when its element plays and let go when it stops; the
// image service keeps one copy of its pixels for all the visuals showing it.
TEST_F(SourceTest, PicturesAreLoadedWhilePlayingAndShared) {
    ASSERT_TRUE(world.images) << "the image plug-in is needed";
    auto attributes = attributesFor(60, 40);
    std::unique_ptr<SystemVideoFile> first(systemVideo(world.picture, 0, 8));
    std::unique_ptr<SystemVideoFile> second(systemVideo(world.picture, 0, 8));
    auto calculator = std::make_shared<ZoneDestinationRectangleCalculator>(attributes);
    ImagePlayback a(first.get(), attributes, calculator);
    ImagePlayback b(second.get(), attributes, calculator);
    EXPECT_FALSE(a.hasImage()) << "nothing is loaded before it plays";
    a.jumpTo(10);
    b.jumpTo(10);
    std::shared_ptr<Frame> fromA = a.getFrame();
    std::shared_ptr<Frame> fromB = b.getFrame();
    ASSERT_TRUE(a.hasImage());
    ASSERT_NE(fromA->getBitMap(), nullptr);
    EXPECT_EQ(fromA->getBitMap(), fromB->getBitMap()) << "one bitmap for both visuals of the file";
    a.stop();
    EXPECT_FALSE(a.hasImage());
    ASSERT_NE(b.getFrame()->getBitMap(), nullptr) << "the other visual keeps its picture";
    a.jumpTo(20);
    EXPECT_NE(a.getFrame()->getBitMap(), nullptr) << "playing again loads it again";
}

// Where only the reserve of descriptors is left, a video is not opened: the
// log says so once for the file, the visual stays dark, and it is tried
// again when it plays anew.
TEST_F(SourceTest, VideoIsNotOpenedIntoTheReserve) {
    auto attributes = attributesFor(160, 120);
    std::unique_ptr<SystemVideoFile> element(systemVideo(world.clip, 0, 48));
    SystemVideoPlayback leaf(element.get(), attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
    ASSERT_TRUE(leaf.isPlayable());

    // However few descriptors the runner leaves open, enough are held here
    // that a quarter of the limit (the reserve) is more than what is left.
    std::vector<int> held;
    for (int i = 0; i < 16; ++i) held.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(std::count(held.begin(), held.end(), -1), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    const long open = OpenFiles::countOpen();
    // A limit at which what is open already eats into the reserve.
    low.rlim_cur = static_cast<rlim_t>(open + 2);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    for (double t : {100.0, 200.0, 300.0}) {
        leaf.jumpTo(t);
        EXPECT_EQ(leaf.getFrame()->getBitMap(), nullptr) << "at " << t;
    }
    const bool openedShort = leaf.hasPlayer();
    setrlimit(RLIMIT_NOFILE, &saved);
    for (int descriptor : held) ::close(descriptor);
    EXPECT_FALSE(openedShort);
    EXPECT_EQ(counting->open, 0);
    auto errors = logger->errors();
    ASSERT_EQ(errors.size(), 1u) << "one line for the file";
    EXPECT_NE(errors[0].find("Could not open " + world.clip + ": too many files are open"), std::string::npos)
        << errors[0];

    leaf.stop();
    leaf.jumpTo(400);
    EXPECT_NE(leaf.getFrame()->getBitMap(), nullptr) << "played anew with descriptors to spare";
    EXPECT_EQ(logger->errors().size(), 1u);
}

// Engine threads build and play trees of the same files at once, as the
// output, the preview and the decks do: the answers kept for each file and
// the reserve of descriptors are shared between them.
TEST_F(SourceTest, TreesOfTheSameFilesOnSeveralThreads) {
    T_StaticSingleton<ServiceManager>::Instance().setFFmpegService(world.video);
    // The model is made on one thread, as the GUI makes it.
    std::vector<std::unique_ptr<Sequence>> sequences;
    std::vector<std::shared_ptr<PlaybackAttributes>> attributes;
    for (int t = 0; t < 3; ++t) {
        sequences.push_back(sequenceOf({layerOf(0, {}), layerOf(1, {})}));
        for (int i = 0; i < 8; ++i)
            sequences.back()->getLayer(i % 2)->addElement(
                systemVideo(i % 3 ? world.clip : world.picture, (i / 2) * 4, 4));
        attributes.push_back(attributesFor(160, 120));
    }
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            PlaybackFactory factory(attributes[t],
                                    std::make_shared<ZoneDestinationRectangleCalculator>(attributes[t]), false);
            sequences[t]->acceptVisit(&factory);
            std::unique_ptr<Playback> tree(factory.getConstructedPlayback());
            if (!tree) {
                ++failures;
                return;
            }
            for (int step = 0; step < 16; ++step) {
                tree->jumpTo(step * 62.5);
                if (!tree->getFrame()) ++failures;
            }
            tree->stop();
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(descriptorsOpenUnder(world.folder), 0) << "every tree gave its files back";
}
