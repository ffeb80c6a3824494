// A starter pattern played in a sequence the way the program plays it: the
// engine's script service wrapper over the plug-in's table, the pattern's
// playback leaf, and the mixer composing through the real blitter.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "BlitterServices.h"
#include "Patience.h"
#include "PluginSandbox.h"
#include "RecordingLogger.h"
#include "ScriptWorld.h"
#include "TempHome.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "playback/Frame.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"
#include "playback/PlaybackFactory.h"
#include "playback/PreviewSizeDestinationRectangleCalculator.h"
#include "services/BlitterServiceImpl.h"
#include "services/TrellScriptServiceImpl.h"

namespace {

uint32_t rgbAt(const CBitMap* bitmap, int x, int y) {
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(bitmap->data) + static_cast<size_t>(y) * bitmap->rowBytes + x * 4, 4);
    return value & 0xFFFFFFu;
}

// The test scripts' folder stands in for the patterns folder.
class TestPatternsFileSystem : public FileSystemServiceImpl {
public:
    explicit TestPatternsFileSystem(std::string folder) : folder(std::move(folder)) {}
    std::string getPatternsPathStr() override { return folder; }

private:
    std::string folder;
};

PatternFile* wholeSequencePattern(const std::string& name) {
    auto* element = new PatternFile(name);
    element->setStartCell(0);
    element->setDurationInCells(64);
    element->getMixingSettings().setCopyMode(TRANSFERT_COPY);
    return element;
}

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptWorld::get();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        services.reset();
        ASSERT_TRUE(plugins.ok()) << "cannot load the plug-ins: " << plugins.missing;
        keepMappedUntilExit(plugins.folder + "trellscript.so");
        auto* blit = static_cast<BlitterServices*>(plugins.service(kServiceBlitter));
        auto* scripts = static_cast<TrellScriptService*>(plugins.service(kServiceTrellScript));
        ASSERT_NE(blit, nullptr) << "no 'BLIT' service";
        ASSERT_NE(scripts, nullptr) << "no 'TSCR' service";
        services.setFileSystemService(std::make_shared<FileSystemServiceImpl>());
        services.setBlitterService(std::make_shared<BlitterServiceImpl>(blit));
        services.setTrellScriptService(std::make_shared<TrellScriptServiceImpl>(scripts));
    }

    void TearDown() override {
        unsetenv("TRELLSCRIPT_TIME_LIMIT_MS");
        tree.reset();
        T_StaticSingleton<ServiceManager>::Instance().reset();
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    }

    // The playback tree of a sequence of this one layer, on a 100 x 20 output at 40 frames a second.
    void buildTree(Layer* layer) {
        sequence.addLayer(layer);
        auto attributes = std::make_shared<PlaybackAttributes>(100, 20, 40);
        PlaybackFactory factory(attributes, std::make_shared<PreviewSizeDestinationRectangleCalculator>(attributes),
                                false);
        sequence.acceptVisit(&factory);
        tree.reset(factory.getConstructedPlayback());
    }

    TempHome home;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    PluginSandbox plugins{{TRELLSCRIPT_PLUGIN_FILE, RASTRIX_PLUGIN_FILE}};
    Sequence sequence;
    std::unique_ptr<Playback> tree;
};

}  // namespace

TEST_F(SequenceTest, StarterPatternShowsInTheMixedFrameWithTheUsersColours) {
    const std::vector<int> colours = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF,
                                      0xFF0000, 0x00FF00, 0x0000FF, 0x808000, 0x008080};
    auto* element = new PatternFile("all-colours.ks");
    element->setStartCell(0);
    element->setDurationInCells(64);
    element->getMixingSettings().setCopyMode(TRANSFERT_COPY);
    std::vector<int> withAlpha;
    for (int c : colours) withAlpha.push_back(static_cast<int>(0xFF000000u | static_cast<uint32_t>(c)));
    element->getPatternSettings().setColors(withAlpha);
    auto* layer = new Layer(0);
    layer->addElement(element);
    buildTree(layer);
    ASSERT_NE(tree, nullptr);
    tree->jumpTo(0.0);
    std::shared_ptr<Frame> frame = tree->getFrame();
    ASSERT_NE(frame, nullptr);
    const CBitMap* mixed = frame->getBitMap();
    ASSERT_NE(mixed, nullptr);
    ASSERT_EQ(bitmapWidth(*mixed), 100);
    // At the start every band sits in its place: ten bands of ten pixels.
    for (int band = 0; band < 10; ++band)
        EXPECT_EQ(hex(rgbAt(mixed, band * 10 + 5, 10)), hex(static_cast<uint32_t>(colours[band])))
            << "band " << band << "\n" << logger->all();

    // Later frames come from the script's clock: the bands have moved on.
    tree->jumpTo(2000.0);
    frame = tree->getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(hex(rgbAt(frame->getBitMap(), 5, 10)), hex(static_cast<uint32_t>(colours[0])));
    EXPECT_TRUE(logger->errors().empty()) << logger->all();
}

TEST_F(SequenceTest, AStuckPatternScriptCostsItsTimeLimitOnceAndThePlaybackGoesOn) {
    // A second of time limit (the plug-in's seam for endless scripts): without
    // the stop, each of the frames below would cost that second.
    setenv("TRELLSCRIPT_TIME_LIMIT_MS", "1000", 1);
    const std::string folder = ScriptWorld::get().folder;
    std::ofstream(folder + "stuck-pattern.ks")
        << "void render() { SetBackgroundColor(0xFF0000FF); ClearPort(); if (GetTime() >= 50) { while (true) {} } }";
    T_StaticSingleton<ServiceManager>::Instance().setFileSystemService(std::make_shared<TestPatternsFileSystem>(folder));
    auto* layer = new Layer(0);
    layer->addElement(wholeSequencePattern("stuck-pattern.ks"));
    buildTree(layer);
    ASSERT_NE(tree, nullptr);

    // The output thread asks for frame after frame of the playing sequence.
    constexpr int kFrames = 100;
    std::atomic<int> delivered{0};
    std::atomic<bool> stop{false};
    std::thread output([&] {
        for (int i = 0; i < kFrames && !stop; ++i) {
            tree->jumpTo(i * 25.0);
            std::shared_ptr<Frame> frame = tree->getFrame();
            if (frame && frame->getBitMap()) ++delivered;
        }
    });
    // Generous: the frames cost next to nothing once the script is stopped.
    const auto deadline = std::chrono::steady_clock::now() + patience::scaled(std::chrono::seconds(60));
    while (delivered < kFrames && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int counted = delivered;
    stop = true;
    output.join();
    EXPECT_EQ(counted, kFrames) << "frames delivered while the script was stuck";

    std::shared_ptr<Frame> last = tree->getFrame();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(hex(rgbAt(last->getBitMap(), 50, 10)), hex(0x0000FFu)) << "the frame keeps what the script drew";
    // This test's copy of the plug-in logs under the test's home.
    std::ifstream file(logFileInHome(home.path(), "trell-script.log"));
    std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("it is not run again until it is loaded again"), std::string::npos) << logged;
}
