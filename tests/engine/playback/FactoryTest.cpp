// Building trees from the model: structure, the id index and the paths of sources.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "FileContents.h"
#include "PlaybackWorld.h"
#include "TempHome.h"
#include "core/FileSystemService.h"
#include "core/LoggerServiceImpl.h"
#include "core/Trace.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "model/InternalVideoFile.h"
#include "model/PatternFile.h"
#include "playback/FixedPlaybackEffect.h"
#include "playback/ImagePlayback.h"
#include "playback/InfiniteVisualFullLayerRealPositionCalculator.h"
#include "playback/InfiniteVisualRealPositionCalculator.h"
#include "playback/LimitedVisualFullLayerRealPositionCalculator.h"
#include "playback/LimitedVisualRealPositionCalculator.h"
#include "playback/Mixer.h"
#include "playback/PatternPlayback.h"
#include "playback/PlaybackFactory.h"
#include "playback/PlaybackVisitor.h"
#include "playback/SequencePlayback.h"
#include "playback/SystemVideoPlayback.h"
#include "playback/VideoPlayback.h"
#include "playback/ZoneDestinationRectangleCalculator.h"

// Each test gets new attributes for a 160 by 120 output in SetUp, and every factory made by
// build() in that test shares them, so the id index outlives a single build and later builds can
// be compared with earlier ones.
class FactoryTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        attributes = attributesFor(160, 120);
    }
    // The factory visits the element and hands back the root it constructed. Every caller wraps
    // the result in a unique_ptr, so the caller owns the tree, while the index in the shared
    // attributes only points into it. Each build gets its own zone rectangle calculator.
    Playback* build(VisualElement& element) {
        PlaybackFactory factory(attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes), false);
        element.acceptVisit(&factory);
        return factory.getConstructedPlayback();
    }
    // Looks up the index entry for an element id, which the tests expect to be the
    // FixedPlaybackEffect wrapper, and returns the wrapped leaf cast to Leaf. It yields null when
    // there is no entry, when the entry is not a wrapper, or when the leaf is another kind, so
    // asserting non-null also checks the leaf's type.
    template <typename Leaf>
    Leaf* leafOf(long long elementId) {
        auto* wrapper = dynamic_cast<FixedPlaybackEffect*>(attributes->getVisualPlayback(elementId));
        return wrapper ? dynamic_cast<Leaf*>(wrapper->getLeaf()) : nullptr;
    }
    std::shared_ptr<PlaybackAttributes> attributes;
};

TEST_F(FactoryTest, SequenceBuildsAMixerOfLayersOfWrappedLeaves) {
    // Three layers: layer 0 holds two patterns of 8 cells each, layer 1 holds one 16-cell pattern
    // and is disabled below, and layer 2 is empty but still gets a child.
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 8), pattern("solid-00FF00.pat", 8, 8)}),
                                layerOf(1, {pattern("solid-0000FF.pat", 0, 16)}), layerOf(2, {})});
    sequence->getLayer(1)->setEnabled(false);
    std::unique_ptr<Playback> tree(build(*sequence));
    auto* mixer = dynamic_cast<Mixer*>(tree.get());
    ASSERT_NE(mixer, nullptr);
    // The mixer takes the layers in reverse order, so child i is layer 2 - i: child 0 is layer 2
    // (the empty one), child 1 is layer 1 and child 2 is layer 0.
    ASSERT_EQ(mixer->getPlaybackCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mixer->getPlaybackForIndex(i)->getVisualElementId(), sequence->getLayer(2 - i)->getId())
            << "child " << i << " is layer " << 2 - i;
    // Child 1 is layer 1, so the disabled flag set on the model reaches its playback.
    EXPECT_FALSE(mixer->getPlaybackForIndex(1)->isEnabled()) << "disabled layer";
    EXPECT_TRUE(mixer->getPlaybackForIndex(2)->isEnabled());

    // Layer 0 is the last mixer child (index 2), and its playbacks keep the order of its elements.
    auto* layer0 = dynamic_cast<SequencePlayback*>(mixer->getPlaybackForIndex(2));
    ASSERT_NE(layer0, nullptr);
    ASSERT_EQ(layer0->getPlaybacks().size(), 2u);
    EXPECT_EQ(layer0->getPlaybacks()[0]->getVisualElementId(), sequence->getLayer(0)->getVisualElement(0)->getId());
    EXPECT_NE(dynamic_cast<FixedPlaybackEffect*>(layer0->getPlaybacks()[1]), nullptr);

    // The index: sequence, every layer, every element (at its wrapper).
    PlaybackAttributes::VisualsPlaybacks index = attributes->getVisualsPlaybacks();
    // Seven entries: one for the sequence, one for each of the three layers (the empty layer
    // included) and one for each of the three elements, two in layer 0 and one in layer 1.
    EXPECT_EQ(index.size(), 1u + 3u + 3u);
    EXPECT_EQ(index[sequence->getId()], mixer);
    // Layer i maps to mixer child 2 - i, the same reversal as above.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(index[sequence->getLayer(i)->getId()], mixer->getPlaybackForIndex(2 - i));
    EXPECT_EQ(index[sequence->getLayer(0)->getVisualElement(1)->getId()], layer0->getPlaybacks()[1]);

    // Destroying the root must remove every entry the tree added, since each entry would otherwise
    // point at freed memory.
    tree.reset();
    EXPECT_TRUE(attributes->getVisualsPlaybacks().empty()) << "a destroyed tree leaves nothing in the index";
}

TEST_F(FactoryTest, SingleLayersAndElementsBuildAlone) {
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 8)})});
    // The layer is disabled in the model, yet the test expects the layer built on its own to stay
    // enabled.
    sequence->getLayer(0)->setEnabled(false);
    std::unique_ptr<Playback> layer(build(*sequence->getLayer(0)));
    ASSERT_NE(dynamic_cast<SequencePlayback*>(layer.get()), nullptr);
    EXPECT_TRUE(layer->isEnabled()) << "a layer built alone stays enabled";
    std::unique_ptr<Playback> element(build(*sequence->getLayer(0)->getVisualElement(0)));
    ASSERT_NE(dynamic_cast<FixedPlaybackEffect*>(element.get()), nullptr);
    // The element was already built once as part of nothing else here, but the entry must name the
    // wrapper from this latest build.
    EXPECT_EQ(attributes->getVisualPlayback(sequence->getLayer(0)->getVisualElement(0)->getId()), element.get())
        << "the later build replaces the entry";
    // A factory that has visited nothing returns null, so passing a null calculator is harmless
    // here because nothing is ever built with it.
    PlaybackFactory empty(attributes, nullptr, false);
    EXPECT_EQ(empty.getConstructedPlayback(), nullptr);
}

TEST_F(FactoryTest, ReplacedTreeLeavesOnlyTheNewNodesInTheIndex) {
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 8)})});
    std::unique_ptr<Playback> first(build(*sequence));
    long long element = sequence->getLayer(0)->getVisualElement(0)->getId();
    Playback* firstWrapper = attributes->getVisualPlayback(element);
    // A second build of the same sequence makes new nodes, and its wrappers take over the entries
    // for the same ids.
    std::unique_ptr<Playback> second(build(*sequence));
    Playback* secondWrapper = attributes->getVisualPlayback(element);
    EXPECT_NE(firstWrapper, secondWrapper);
    // Destroying the older tree must leave alone the entries that now point into the newer one;
    // only entries still naming its own nodes may go.
    first.reset();
    EXPECT_EQ(attributes->getVisualPlayback(element), secondWrapper) << "the old tree does not remove new entries";
    EXPECT_EQ(attributes->getVisualPlayback(sequence->getId()), second.get());
    second.reset();
    EXPECT_EQ(attributes->getVisualPlayback(element), nullptr);

    // A tree whose element was removed from the model: its entry goes with it.
    std::unique_ptr<Playback> third(build(*sequence));
    // The element leaves the model after the third tree is built, so the fourth tree has no node
    // for it and the only entry for that id still names the third tree's wrapper. The id was saved
    // earlier, so the later lookup does not touch the removed element.
    sequence->getLayer(0)->removeElement(sequence->getLayer(0)->getVisualElement(0));
    std::unique_ptr<Playback> fourth(build(*sequence));
    third.reset();
    // With the third tree gone, that entry goes too, even though no newer tree replaced it.
    EXPECT_EQ(attributes->getVisualPlayback(element), nullptr) << "no entry names a destroyed node";
}

TEST_F(FactoryTest, CalculatorsFollowFillingAndLength) {
    struct Case {
        const char* name;
        const char* script;
        bool filling;
        const char* expected;
    };
    // The script's suffix (.endless or .pat) and the layer-occupied flag together pick one of four
    // calculators, one case for each combination.
    const Case cases[] = {
        {"endless filling", "solid-FFFFFF.endless", true, "infinite full layer"},
        {"endless", "solid-FFFFFF.endless", false, "infinite"},
        {"limited filling", "solid-FFFFFF.pat", true, "limited full layer"},
        {"limited", "solid-FFFFFF.pat", false, "limited"},
    };
    // The full-layer checks come before the plain ones, and the first cast that succeeds names the
    // calculator; "none" stands for a null or unknown calculator.
    auto kind = [](RealPositionCalculator* c) -> std::string {
        if (dynamic_cast<InfiniteVisualFullLayerRealPositionCalculator*>(c)) return "infinite full layer";
        if (dynamic_cast<InfiniteVisualRealPositionCalculator*>(c)) return "infinite";
        if (dynamic_cast<LimitedVisualFullLayerRealPositionCalculator*>(c)) return "limited full layer";
        if (dynamic_cast<LimitedVisualRealPositionCalculator*>(c)) return "limited";
        return "none";
    };
    for (const Case& c : cases) {
        std::unique_ptr<PatternFile> element(pattern(c.script, 0, 16));
        element->getVisualSettings().setLayerOccupied(c.filling);
        std::unique_ptr<Playback> built(build(*element));
        auto* leaf = leafOf<PatternPlayback>(element->getId());
        ASSERT_NE(leaf, nullptr) << c.name;
        EXPECT_EQ(kind(leaf->getRealPositionCalculator().get()), c.expected) << c.name;
    }

    // A system video is limited, and filling the layer it gets the limited full-layer calculator
    // like a .pat pattern does.
    std::unique_ptr<SystemVideoFile> video(systemVideo(world.clip, 0, 16));
    video->getVisualSettings().setLayerOccupied(true);
    std::unique_ptr<Playback> built(build(*video));
    auto* leaf = leafOf<SystemVideoPlayback>(video->getId());
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(kind(leaf->getRealPositionCalculator().get()), "limited full layer");
}

TEST_F(FactoryTest, GainsDecideWhetherTheColourEffectRuns) {
    struct Case {
        int r, g, b;
        bool enabled;
    };
    // The colour effect is disabled only when all three gains are 255. One step down in green
    // (254) or a zero red already enables it. The effect is always present and named RGBControl;
    // only its enabled state changes.
    for (const Case& c : {Case{255, 255, 255, false}, Case{255, 254, 255, true}, Case{0, 255, 255, true}}) {
        std::unique_ptr<PatternFile> element(pattern("solid-FFFFFF.pat", 0, 16));
        element->getMixingSettings().setEffectR(c.r);
        element->getMixingSettings().setEffectG(c.g);
        element->getMixingSettings().setEffectB(c.b);
        std::unique_ptr<Playback> built(build(*element));
        auto* wrapper = dynamic_cast<FixedPlaybackEffect*>(built.get());
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getEffect()->isEnabled(), c.enabled) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(wrapper->getEffect()->getName(), "RGBControl");
    }
}

TEST_F(FactoryTest, SourcesAreChosenByKind) {
    std::shared_ptr<FileSystemService> files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    // Copies of the clip and the picture are placed inside the videos folder, so the two
    // InternalVideoFile names resolve there.
    std::filesystem::copy_file(world.clip, files->getVideosPathStr() + "inside.mp4");
    std::filesystem::copy_file(world.picture, files->getVideosPathStr() + "inside.bmp");
    // One layer holds five elements: internal video, internal picture, user-chosen video,
    // user-chosen picture and pattern, at indices 0 to 4.
    auto sequence = sequenceOf({layerOf(0, {new InternalVideoFile("inside.mp4"), new InternalVideoFile("inside.bmp"),
                                            systemVideo(world.clip, 0, 8), systemVideo(world.picture, 0, 8),
                                            pattern("solid-FFFFFF.pat", 0, 8)})});
    std::unique_ptr<Playback> tree(build(*sequence));
    Layer* layer = sequence->getLayer(0);
    auto* video = leafOf<VideoPlayback>(layer->getVisualElement(0)->getId());
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isPlayable());
    auto* image = leafOf<ImagePlayback>(layer->getVisualElement(1)->getId());
    ASSERT_NE(image, nullptr);
    // The picture is only checked after a jump and a frame request, since hasImage is asked once a
    // frame has been produced.
    image->jumpTo(0);
    image->getFrame();
    EXPECT_TRUE(image->hasImage());
    EXPECT_NE(leafOf<SystemVideoPlayback>(layer->getVisualElement(2)->getId()), nullptr);
    // A user-chosen picture also becomes an ImagePlayback, so the file itself decides between
    // image and video, not how it was named.
    EXPECT_NE(leafOf<ImagePlayback>(layer->getVisualElement(3)->getId()), nullptr);
    EXPECT_NE(leafOf<PatternPlayback>(layer->getVisualElement(4)->getId()), nullptr);
    // The streamed message is only evaluated when the expectation fails, that is when errors is
    // non-empty, so front() always has a line to give.
    EXPECT_TRUE(logger->errors().empty()) << logger->errors().front();

    // Without the image service every file is taken for a video.
    T_StaticSingleton<ServiceManager>::Instance().setImageService(nullptr);
    std::unique_ptr<Playback> noImages(build(*sequence));
    // Element 3, the chosen picture, now gets a SystemVideoPlayback.
    EXPECT_NE(leafOf<SystemVideoPlayback>(layer->getVisualElement(3)->getId()), nullptr);
}

TEST_F(FactoryTest, NamesLeadingOutOfTheirFolderAreRefused) {
    std::shared_ptr<FileSystemService> files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    std::string videos = files->getVideosPathStr();
    // The clip is copied one level above the videos folder so that "../escaped.mp4" names a real
    // file, and the subfolder gives a folder to name.
    std::filesystem::copy_file(world.clip, videos + "../escaped.mp4");
    std::filesystem::create_directories(videos + "sub");

    struct Case {
        const char* name;
        VisualPositionElement* element;
        const char* logLine;
    };
    // Each case names the element to build and a text its error line must contain. Every case
    // expects a leaf that has no player or pattern context, one new error line, no script load,
    // and a frame without a bitmap.
    const Case cases[] = {
        {"internal video climbing out", new InternalVideoFile("../escaped.mp4"), "../escaped.mp4"},
        {"internal video named by an absolute path is looked up inside the folder", new InternalVideoFile(world.clip), world.clip.c_str()},
        {"system video by relative path", new SystemVideoFile("clip.mp4"), "clip.mp4"},
        {"system video naming a folder", new SystemVideoFile(videos + "sub"), "sub"},
        {"system video that does not exist", new SystemVideoFile(world.folder + "none.mp4"), "none.mp4"},
        {"pattern climbing out", new PatternFile("../../escape.pat"), "../../escape.pat"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<VisualPositionElement> element(c.element);
        element->setDurationInCells(16);
        // The error and script-load counts are taken before the build, so each case only judges
        // what its own build added.
        size_t before = logger->errors().size();
        size_t loads = scripts->loaded.size();
        std::unique_ptr<Playback> built(build(*element));
        ASSERT_NE(built, nullptr) << c.name << ": the element still gets its leaf";
        auto* wrapper = dynamic_cast<FixedPlaybackEffect*>(built.get());
        ASSERT_NE(wrapper, nullptr) << c.name;
        // Only the check that fits the leaf's kind runs: video leaves must lack a player, and
        // pattern leaves must lack a context.
        if (auto* video = dynamic_cast<FFmpegPlayback*>(wrapper->getLeaf())) {
            EXPECT_FALSE(video->hasPlayer()) << c.name;
        }
        if (auto* pat = dynamic_cast<PatternPlayback*>(wrapper->getLeaf())) {
            EXPECT_FALSE(pat->hasContext()) << c.name;
        }
        EXPECT_EQ(scripts->loaded.size(), loads) << c.name << ": the script renderer was not asked";
        auto errors = logger->errors();
        ASSERT_GT(errors.size(), before) << c.name << ": no log line";
        EXPECT_NE(errors.back().find(c.logLine), std::string::npos) << c.name << ": " << errors.back();
        // Even a refused source must still answer a jump and a frame request, with a frame object
        // that carries no bitmap.
        built->jumpTo(100);
        std::shared_ptr<Frame> frame = built->getFrame();
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->getBitMap(), nullptr) << c.name << ": no picture";
    }

    // The user's own files by absolute path stay allowed.
    std::unique_ptr<SystemVideoFile> chosen(systemVideo(world.clip, 0, 16));
    std::unique_ptr<Playback> built(build(*chosen));
    auto* leaf = leafOf<SystemVideoPlayback>(chosen->getId());
    ASSERT_NE(leaf, nullptr);
    // An absolute path to the user's own file gives a playable leaf, unlike the refused names
    // above.
    EXPECT_TRUE(leaf->isPlayable());
}

// One thread builds and replaces trees while another reads the index, as a
// controller's thread and its engine thread do.
TEST_F(FactoryTest, IndexIsReadWhileAnotherThreadBuilds) {
    // Two layers and three elements make at most 1 + 2 + 3 = 6 ids. Entries are keyed by id, so
    // even with two trees alive at once the index must never hold more than 6.
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 8), pattern("solid-00FF00.pat", 8, 8)}),
                                layerOf(1, {pattern("solid-0000FF.pat", 0, 16)})});
    long long element = sequence->getLayer(1)->getVisualElement(0)->getId();
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    // The reader loops until done, both looking up one entry and copying the whole map, so both
    // kinds of read overlap the builds and destructions.
    std::thread reader([&] {
        while (!done) {
            if (attributes->getVisualPlayback(element)) ++seen;
            PlaybackAttributes::VisualsPlaybacks copy = attributes->getVisualsPlaybacks();
            if (copy.size() > 6) ADD_FAILURE() << "index holds " << copy.size() << " entries";
        }
    });
    std::unique_ptr<Playback> current;
    // Each new tree is built while the previous one is still alive. The move then destroys the
    // older tree after the newer one has taken its entries, the case checked in the replacement
    // test, here repeated 200 times under concurrent reads.
    for (int i = 0; i < 200; ++i) {
        std::unique_ptr<Playback> next(build(*sequence));
        current = std::move(next);
    }
    current.reset();
    // The index is emptied before the reader stops, so the reader also sees the last removal.
    done = true;
    reader.join();
    EXPECT_TRUE(attributes->getVisualsPlaybacks().empty());
}

TEST_F(FactoryTest, APendingCloseStopsOnlyABuildThatMayBeStopped) {
    // Two layers are in the sequence, so a build that is not stopped gives a mixer with 2
    // children.
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 8), pattern("solid-00FF00.pat", 8, 8)}),
                                layerOf(1, {pattern("solid-0000FF.pat", 0, 16)})});
    struct Case {
        const char* what;
        bool requested;
        // The thread is joined right after the build, so tree is set before the checks run.
        bool otherThread;  // built on a thread of its own, as thumbnails are
        int layers;        // layers built
        // Only a close requested on the building thread stops the build. Then the mixer exists
        // with 0 layers and writes are held. The same request seen from another thread leaves the
        // build whole and nothing held.
        bool held;
    } cases[] = {
        {"no close asked for", false, false, 2, false},
        {"a close asked for", true, false, 0, true},
        {"a close asked for, built on another thread", true, true, 2, false},
    };
    // The next test starts without a close pending, whatever fails here.
    struct ClearAtEnd {
        // The destructor runs however the loop ends, even when an ASSERT returns early, so the
        // next test never inherits a request.
        ~ClearAtEnd() { PendingClose::clear(); }
    } clearAtEnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a cleared state so that an earlier case's request cannot carry
        // over.
        PendingClose::clear();
        if (c.requested) PendingClose::request();
        // The Stoppable lives across the whole build of the case and ends with the loop body.
        PendingClose::Stoppable opening;
        std::unique_ptr<Playback> tree;
        if (c.otherThread)
            std::thread([&] { tree.reset(build(*sequence)); }).join();
        else
            tree.reset(build(*sequence));
        auto* mixer = dynamic_cast<Mixer*>(tree.get());
        ASSERT_NE(mixer, nullptr);
        EXPECT_EQ(mixer->getPlaybackCount(), c.layers);
        EXPECT_EQ(PendingClose::writesHeld(), c.held);
    }
}

TEST_F(FactoryTest, VisitorsReachWrapperThenLeaf) {
    // Records only the four node kinds it overrides, in the order they are visited.
    struct Recorder : PlaybackVisitor {
        std::vector<std::string> seen;
        void visit(Mixer*) override { seen.push_back("mixer"); }
        void visit(SequencePlayback*) override { seen.push_back("layer"); }
        void visit(PatternPlayback*) override { seen.push_back("pattern"); }
        void visit(FixedPlaybackEffect*) override { seen.push_back("fixed"); }
    };
    auto sequence = sequenceOf({layerOf(0, {pattern("solid-FF0000.pat", 0, 8)})});
    std::unique_ptr<Playback> tree(build(*sequence));
    Recorder recorder;
    tree->acceptVisit(&recorder);
    // Each of the three visits adds only its own node: visiting the mixer does not descend into
    // its layer, and visiting the layer does not descend into its element. The element's wrapper
    // visit records the wrapper and then its leaf, which gives exactly four names.
    attributes->getVisualPlayback(sequence->getLayer(0)->getId())->acceptVisit(&recorder);
    attributes->getVisualPlayback(sequence->getLayer(0)->getVisualElement(0)->getId())->acceptVisit(&recorder);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"mixer", "layer", "fixed", "pattern"}));
}

namespace {

// The lines of the log that mention a text.
std::vector<std::string> linesWith(const std::vector<std::string>& lines, const std::string& text) {
    // Matching is by substring anywhere in the line, and the found lines keep their order in the
    // log.
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

}  // namespace

// Files that many visuals name and that are missing, or that the decoder
// refuses, get one line each with the number of visuals naming them, once in
// the whole run: building the same sequence again says nothing more.
TEST_F(FactoryTest, ProblemsOfFilesAreReportedOncePerFileWithTheirVisuals) {
    std::shared_ptr<FileSystemService> files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    // A file that exists but is not a video, and a pattern script the renderer cannot turn into a
    // context, feed the "refused by the decoder" and "cannot load" cases.
    std::ofstream(files->getVideosPathStr() + "broken.mp4") << "not a video at all";
    std::ofstream(files->getPatternsPathStr() + "unloadable-script.pat") << "the renderer gives no context";
    std::string gone = world.folder + "gone.mov";
    struct Case {
        const char* name;
        std::function<VisualPositionElement*()> make;
        int visuals;
        std::string line;
    };
    // Each case is built visuals times, and its expected line carries that count, in the singular
    // for the single visual.
    const std::vector<Case> cases = {
        {"missing built-in video", [] { return new InternalVideoFile("lost.mp4"); }, 30,
         "The file " + files->getVideosPathStr() + "lost.mp4 is missing (named by 30 visuals)"},
        {"missing chosen file", [&] { return systemVideo(gone, 0, 4); }, 7,
         "The file " + gone + " is missing (named by 7 visuals)"},
        {"missing pattern script", [] { return new PatternFile("absent.ks"); }, 12,
         "The pattern script absent.ks is missing (named by 12 visuals)"},
        {"video the decoder refuses", [] { return new InternalVideoFile("broken.mp4"); }, 3,
         "Could not open the video " + files->getVideosPathStr() + "broken.mp4 (named by 3 visuals)"},
        {"name leading out of the videos folder", [] { return new InternalVideoFile("../out.mp4"); }, 2,
         "Refused video \"../out.mp4\": it is not inside the videos folder (named by 2 visuals)"},
        {"one visual", [] { return new InternalVideoFile("single.mp4"); }, 1,
         "The file " + files->getVideosPathStr() + "single.mp4 is missing (named by 1 visual)"},
        {"pattern name leading out of the patterns folder", [] { return new PatternFile("../../away.pat"); }, 9,
         "Refused pattern \"../../away.pat\": it is not inside the patterns folder (named by 9 visuals)"},
        {"pattern the script renderer cannot load", [] { return new PatternFile("unloadable-script.pat"); }, 5,
         "Could not load the pattern unloadable-script.pat (named by 5 visuals)"},
    };
    auto sequence = sequenceOf({layerOf(0, {}), layerOf(1, {})});
    int cell = 0;
    for (const Case& c : cases) {
        // Elements alternate between the two layers by i % 2, and each takes the next 4 cells so
        // no two overlap. With 69 visuals in all, cell ends at 276.
        for (int i = 0; i < c.visuals; ++i) {
            VisualPositionElement* element = c.make();
            element->setStartCell(cell);
            element->setDurationInCells(4);
            sequence->getLayer(i % 2)->addElement(element);
            cell += 4;
        }
    }
    std::unique_ptr<Playback> tree(build(*sequence));
    ASSERT_NE(tree, nullptr);
    const std::vector<std::string> errors = logger->errors();
    // Each expected line appears exactly once, even though its file is named by many visuals
    // spread over both layers.
    for (const Case& c : cases) {
        EXPECT_EQ(linesWith(errors, c.line).size(), 1u) << c.name << ": expected the line " << c.line;
    }
    // Only one line mentions lost.mp4 at all, so there is not one line per visual beside the
    // counted one.
    EXPECT_EQ(linesWith(errors, "lost.mp4").size(), 1u) << "one line per file";
    EXPECT_EQ(linesWith(errors, "away.pat").size(), 1u) << "one line per pattern name";
    EXPECT_EQ(linesWith(errors, "unloadable-script.pat").size(), 1u) << "one line per pattern script";

    // Another build in the same run, as when the sequence is shown again.
    std::unique_ptr<Playback> again(build(*sequence));
    // The second build adds no error lines whatsoever, not just none for these files.
    EXPECT_EQ(logger->errors().size(), errors.size()) << "the files were reported already";

    // Played, every visual in turn, the patterns say nothing more either.
    const double cellMs = 125.0 / (attributes->getBpm() / 60.0);
    for (int start = 0; start < cell; start += 4) {
        // Jumping one cell past each start lands inside that visual's four cells, so every visual
        // is asked for a frame once.
        again->jumpTo((start + 1) * cellMs);
        again->getFrame();
    }
    EXPECT_EQ(linesWith(logger->errors(), "unloadable-script.pat").size(), 1u) << "still one line when played";
    EXPECT_EQ(linesWith(logger->errors(), "away.pat").size(), 1u) << "still one line when played";
}

// As the user meets it: a pattern script the sequence names and that is not
// there is a line of "log.txt", not only of standard output.
TEST_F(FactoryTest, MissingPatternIsALineOfTheLogFile) {
    // The log folder lives under the test's temporary home, and log.txt is read from it after the
    // build.
    const std::string folder = home->path() + "/logs/";
    auto fileLogger = std::make_shared<LoggerServiceImpl>(folder);
    // The console output goes to a temporary file rather than the terminal. It is closed only
    // after the trace logger has been switched back to the test's logger.
    FILE* console = std::tmpfile();
    fileLogger->setConsole(console);
    // The file logger is in place only for the build; the test's own logger returns right after.
    T_StaticSingleton<Trace>::Instance().setLogger(fileLogger);
    auto sequence = sequenceOf({layerOf(0, {})});
    for (int i = 0; i < 3; ++i) {
        auto* element = new PatternFile("nowhere.ks");
        element->setStartCell(i * 4);
        element->setDurationInCells(4);
        sequence->getLayer(0)->addElement(element);
    }
    std::unique_ptr<Playback> tree(build(*sequence));
    T_StaticSingleton<Trace>::Instance().setLogger(logger);
    std::fclose(console);
    const std::string log = readFile(folder + "log.txt");
    // The line must carry the count 3 for the three visuals, ending in a space before the newline.
    EXPECT_NE(log.find("The pattern script nowhere.ks is missing (named by 3 visuals) \n"), std::string::npos) << log;
    // The first and last place the name appears must coincide, so it is written once. A missing
    // name is already caught by the check above.
    EXPECT_EQ(log.find("nowhere.ks"), log.rfind("nowhere.ks")) << "one line:\n" << log;
}
