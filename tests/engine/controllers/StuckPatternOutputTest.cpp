// The programming output playing a pattern script that never returns from
// render(), with the real script plug-in loaded as the program loads it and
// the engine thread on the machine's own clock: the script costs its time
// limit once, and the output goes on at its frame rate.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ControllerWorld.h"
#include "PluginSandbox.h"
#include "TempHome.h"
#include "controllers/OutputPlaybackController.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/VisualDimension.h"
#include "services.h"
#include "services/TrellScriptServiceImpl.h"
#include "Patience.h"

namespace {

// A folder of the test home stands in for the patterns folder.
class HomePatternsFileSystem : public FileSystemServiceImpl {
public:
    explicit HomePatternsFileSystem(std::string folder) : folder(std::move(folder)) {}
    std::string getPatternsPathStr() override { return folder; }

private:
    std::string folder;
};

// Waits up to a minute for the condition, looking every 20 ms.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience::scaled(std::chrono::seconds(60));
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class StuckPatternOutputTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        patterns = home + "/patterns/";
        std::filesystem::create_directories(patterns);
        T_StaticSingleton<ServiceManager>::Instance().setFileSystemService(
            std::make_shared<HomePatternsFileSystem>(patterns));
        loadPlugin();
    }

    // A fresh copy of the plug-in: once stopped for closing, one runs no script again.
    void loadPlugin() {
        plugins.reset();
        // Loaded in the test home, so that the plug-in's log goes there.
        plugins = std::make_unique<PluginSandbox>(std::vector<std::string>{"trellscript.so"});
        ASSERT_TRUE(plugins->ok()) << "cannot load the plug-ins: " << plugins->missing;
        keepMappedUntilExit(plugins->folder + "trellscript.so");
        auto* table = static_cast<TrellScriptService*>(plugins->service(kServiceTrellScript));
        ASSERT_NE(table, nullptr) << "no 'TSCR' service";
        T_StaticSingleton<ServiceManager>::Instance().setTrellScriptService(
            std::make_shared<TrellScriptServiceImpl>(table));
    }

    // Plays a sequence of the one pattern in programming mode, looping, on the
    // engine's own clock at 40 frames a second.
    void play(const std::string& pattern, int cells) {
        auto* element = new PatternFile(pattern);
        element->setStartCell(0);
        element->setDurationInCells(cells);
        element->getMixingSettings().setCopyMode(TRANSFERT_COPY);
        auto* layer = new Layer(0);
        layer->addElement(element);
        sequence->addLayer(layer);
        application->setProgrammingCue(sequence.get());
        controller = std::make_shared<OutputPlaybackController>(300, 200);
        controller->receiveEvent(
            std::make_shared<GenericEvent<VisualDimension>>(SequenceGridDimensions, VisualDimension(2, 20, 10)));
        controller->changePlayState(PLAY_STATE_LOOP);
        controller->receiveEvent(std::make_shared<Event>(ProgrammingModeEntered));
    }
    void TearDown() override {
        if (controller) controller->receiveEvent(std::make_shared<Event>(ApplicationClosing));
        controller.reset();
        application->setProgrammingCue(nullptr);
        sequence.reset();
        unsetenv("TRELLSCRIPT_TIME_LIMIT_MS");
        ControllerTest::TearDown();
        plugins.reset();
    }

    std::string pluginLog() {
        std::ifstream file(logFileInHome(home, "trell-script.log"));
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<PluginSandbox> plugins;
    std::string patterns;
    std::unique_ptr<Sequence> sequence = std::make_unique<Sequence>();
    std::shared_ptr<OutputPlaybackController> controller;
};

}  // namespace

TEST_F(StuckPatternOutputTest, AScriptStuckInRenderCostsItsTimeLimitOnceAndTheOutputKeepsItsFrameRate) {
    // A second of time limit: were the script run again, every frame would cost it.
    setenv("TRELLSCRIPT_TIME_LIMIT_MS", "1000", 1);
    std::ofstream(patterns + "stuck-pattern.ks")
        << "void render() { SetBackgroundColor(0xFF0000FF); ClearPort(); if (GetTime() > 0) { while (true) {} } }";
    // A minute, over which the script's one-second length is stretched: its
    // time passes 0 within the first frames, and the loop does not bring it
    // back to 0 (where it draws at once) within the wait below.
    play("stuck-pattern.ks", 1024);

    ASSERT_TRUE(eventually([&] { return pluginLog().find("ran past its time limit") != std::string::npos; }))
        << "the script never got stuck; frames sent: " << leds->count() << "\n" << pluginLog();
    // Counted, not timed: a script run again on every frame would let about
    // one frame a second through, some sixty in the whole wait.
    constexpr size_t kFrames = 100;
    const size_t stuckAt = leds->count();
    EXPECT_TRUE(eventually([&] { return leds->count() >= stuckAt + kFrames; }))
        << "frames sent to the LEDs since the script got stuck: " << leds->count() - stuckAt;
    auto sent = leds->sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().centre, 0x0000FFu) << "the frame keeps what the script drew";
    EXPECT_NE(pluginLog().find("it is not run again until it is loaded again"), std::string::npos) << pluginLog();
}

TEST_F(StuckPatternOutputTest, ClosingStopsAStuckScriptInsteadOfWaitingForItsTimeLimit) {
    // The full time limit (20 s): what stops the script here is the close.
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"stuck in render()",
         "void render() { ClearPort(); if (GetTime() > 0) { Print(\"now looping\"); while (true) {} } }"},
        {"stuck in a global's initialiser",
         "int f() { Print(\"now looping\"); while (true) {} return 1; } int g = f(); void render() {}"},
    };
    for (const Case& c : cases) {
        loadPlugin();
        // The new copy starts the log afresh when it first writes to it.
        std::filesystem::remove(logFileInHome(home, "trell-script.log"));
        auto logged = [&] { return pluginLog(); };
        std::ofstream(patterns + "stuck-pattern.ks") << c.script;
        sequence = std::make_unique<Sequence>();
        // Loading the pattern may itself be what gets stuck: the program's side runs on a thread of its own.
        std::thread program([&] { play("stuck-pattern.ks", 1024); });
        // Not ASSERT: the program's thread is joined below either way.
        EXPECT_TRUE(eventually([&] { return logged().find("now looping") != std::string::npos; }))
            << c.name << ": the script never got stuck\n" << logged();

        // As the program closes: the scripts are stopped, then the engine
        // threads joined. Were the script not stopped, the joins would wait
        // for its time limit (20 s), and the log would say so.
        T_StaticSingleton<ServiceManager>::Instance().abortScripts();
        program.join();
        controller->receiveEvent(std::make_shared<Event>(ApplicationClosing));
        controller.reset();
        application->setProgrammingCue(nullptr);
        EXPECT_NE(logged().find("The script was stopped: the program is closing."), std::string::npos)
            << c.name << ":\n" << logged();
        EXPECT_EQ(logged().find("Probably it timed out."), std::string::npos)
            << c.name << ": the close waited for the time limit\n" << logged();
    }
}
