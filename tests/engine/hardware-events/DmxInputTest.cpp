// DMX input of the 'EVNT' plug-in through a real OLA daemon: olad runs as a
// child of the test on a port of its own, levels are sent to it with OLA's
// streaming client, and the program's DMX callback posts what the plug-in
// made of them when the wrapper is polled, as the program's thread polls it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DmxSender.h"
#include "HardwareEventsTestSupport.h"
#include "OlaDaemon.h"
#include "Patience.h"
#include "model/Application.h"
#include "services/HardwareEventsServiceImpl.h"

namespace {

// The plug-in's log lines; they come from the plug-in's own thread.
struct PluginLog {
    static std::mutex mutex;
    static std::vector<std::string> lines;
    static void callback(const char* text) {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(text ? text : "");
    }
    static int count(const std::string& part) {
        std::lock_guard<std::mutex> guard(mutex);
        int found = 0;
        for (const std::string& line : lines) found += line.find(part) != std::string::npos;
        return found;
    }
    static std::string all() {
        std::lock_guard<std::mutex> guard(mutex);
        std::string text;
        for (const std::string& line : lines) text += "\n  " + line;
        return text;
    }
    static void clear() {
        std::lock_guard<std::mutex> guard(mutex);
        lines.clear();
    }
};
std::mutex PluginLog::mutex;
std::vector<std::string> PluginLog::lines;

// Waits in steps for a condition, at most 30 s (olad is retried every few seconds).
template <typename Condition>
bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience::scaled(std::chrono::seconds(30));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int threadsOfThisProcess() {
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// The threads before some work starts. A sanitizer's runtime starts a thread
// of its own with the process's first thread, for the rest of the process:
// one thread started and ended first puts it into the count.
int threadsBeforeTheWork() {
    std::thread([] {}).join();
    return threadsOfThisProcess();
}

PostedInput dmx(int channel, int level) { return {DmxPressed, -1, 0, channel, level}; }

class DmxInputTest : public HardwareEventsTest {
protected:
    void SetUp() override {
        HardwareEventsTest::SetUp();
        std::string why;
        if (!OlaDaemon::available(&why)) {
            if (OlaDaemon::required()) FAIL() << why;
            GTEST_SKIP() << "no DMX input to test: " << why;
        }
        port = OlaDaemon::freePort();
        ASSERT_NE(port, 0) << "no free loopback port";
        daemon = std::make_unique<OlaDaemon>(port);
        setenv("LUMIVANE_OLA_PORT", std::to_string(port).c_str(), 1);
        unsetenv("LUMIVANE_DMX_UNIVERSE");
        PluginLog::clear();
        SetApplicationLogCallback(&PluginLog::callback);
        plugins = std::make_unique<EventsPlugins>(false);
        if (!plugins->missing.empty()) GTEST_SKIP() << "not built: " << plugins->missing;
        ASSERT_NE(plugins->events, nullptr) << "'EVNT' not bound";
        wrapper = std::make_unique<HardwareEventsServiceImpl>(plugins->events, application);
    }
    void TearDown() override {
        sender.reset();
        if (wrapper) wrapper->stop();
        wrapper.reset();
        plugins.reset();
        daemon.reset();
        SetApplicationLogCallback(nullptr);
        unsetenv("LUMIVANE_OLA_PORT");
        unsetenv("LUMIVANE_DMX_UNIVERSE");
        HardwareEventsTest::TearDown();
    }

    void startDaemon() {
        std::string why;
        ASSERT_TRUE(daemon->start(&why)) << why;
    }
    std::string where() const { return "127.0.0.1:" + std::to_string(port); }
    // Waits until the plug-in has registered for the universe with this test's olad (the n-th time).
    bool listening(unsigned universe = 0, int times = 1) {
        const std::string line = "DMX input from universe " + std::to_string(universe) + " through olad on " + where();
        return eventually([&] { return PluginLog::count(line) >= times; });
    }
    void connectSender() {
        sender = std::make_unique<DmxSender>(port);
        ASSERT_TRUE(sender->connect()) << "the test's sender does not reach olad";
    }
    // Polls as the program's thread does until that many events were posted (at most 30 s).
    std::vector<PostedInput> posted(size_t count) {
        eventually([&] {
            wrapper->processEvents();
            return recorder->count() >= count;
        });
        return recorder->take();
    }

    uint16_t port = 0;
    std::unique_ptr<OlaDaemon> daemon;
    std::unique_ptr<EventsPlugins> plugins;
    std::shared_ptr<Application> application = std::make_shared<Application>();
    std::unique_ptr<HardwareEventsServiceImpl> wrapper;
    std::unique_ptr<DmxSender> sender;
};

TEST_F(DmxInputTest, EveryChangedChannelIsPostedWithItsLevelAndUnchangedOnesAreNot) {
    ASSERT_NO_FATAL_FAILURE(startDaemon());
    wrapper->init();
    ASSERT_TRUE(listening()) << PluginLog::all();
    ASSERT_NO_FATAL_FAILURE(connectSender());

    std::vector<uint8_t> full(512, 0);
    full[1] = 30;
    full[3] = 5;
    full[511] = 255;
    struct Frame {
        const char* name;
        std::vector<uint8_t> levels;
        std::vector<PostedInput> expected;  // the frame's events, and nothing before them
    };
    const Frame frames[] = {
        {"first levels", {10, 20}, {dmx(1, 10), dmx(2, 20)}},
        {"one raised, one new, zeros unchanged", {10, 30, 0, 5}, {dmx(2, 30), dmx(4, 5)}},
        {"the same frame again", {10, 30, 0, 5}, {}},
        {"a level lowered to 0", {0, 30, 0, 5}, {dmx(1, 0)}},
        {"a shorter frame leaves the channels it lacks", {0, 30}, {}},
        {"a full universe: only the last channel changed", full, {dmx(512, 255)}},
    };
    // A frame that changes nothing posts nothing: the next frame's events come first.
    std::vector<PostedInput> pending;
    for (const Frame& frame : frames) {
        ASSERT_TRUE(sender->send(0, frame.levels)) << frame.name;
        pending.insert(pending.end(), frame.expected.begin(), frame.expected.end());
        if (frame.expected.empty()) continue;
        EXPECT_EQ(posted(pending.size()), pending) << "up to the frame: " << frame.name;
        pending.clear();
    }
    full[3] = 0;
    full[0] = 7;
    ASSERT_TRUE(sender->send(0, full));
    EXPECT_EQ(posted(2), (std::vector<PostedInput>{dmx(1, 7), dmx(4, 0)}));
}

TEST_F(DmxInputTest, OtherUniversesAreNotHeardAndTheUserNamesTheUniverse) {
    setenv("LUMIVANE_DMX_UNIVERSE", "7", 1);
    ASSERT_NO_FATAL_FAILURE(startDaemon());
    wrapper->init();
    ASSERT_TRUE(listening(7)) << PluginLog::all();
    ASSERT_NO_FATAL_FAILURE(connectSender());
    ASSERT_TRUE(sender->send(0, {100}));
    ASSERT_TRUE(sender->send(8, {101}));
    ASSERT_TRUE(sender->send(7, {0, 0, 102}));
    EXPECT_EQ(posted(1), (std::vector<PostedInput>{dmx(3, 102)}));
}

TEST_F(DmxInputTest, AUniverseSettingThatIsNoUniverseIsRefusedWithALogLine) {
    const char* settings[] = {"-1", "abc", "4294967296", "1e3", " 5", "0x10"};
    for (const char* setting : settings) {
        PluginLog::clear();
        setenv("LUMIVANE_DMX_UNIVERSE", setting, 1);
        ASSERT_EQ(plugins->events->SetDMXCallback(&DMXCallback, 10, 2, 0, 512, 0), 0) << setting;
        EXPECT_EQ(PluginLog::count("LUMIVANE_DMX_UNIVERSE=\"" + std::string(setting) + "\" is not a DMX universe"), 1)
            << setting << ":" << PluginLog::all();
        EXPECT_EQ(PluginLog::count("olad"), 0) << setting << ": DMX input started anyway:" << PluginLog::all();
    }
    unsetenv("LUMIVANE_DMX_UNIVERSE");
    PluginLog::clear();
    EXPECT_EQ(plugins->events->SetDMXCallback(&DMXCallback, 10, 2, 0, 512, -3), 0);
    EXPECT_EQ(PluginLog::count("DMX universe -3 is not a universe"), 1) << PluginLog::all();
}

// No olad: one line, and the plug-in keeps trying; olad started later is
// picked up, and when it goes away and comes back the same happens again.
TEST_F(DmxInputTest, WithoutOladOneLineIsLoggedAndDmxArrivesOnceOladStarts) {
    wrapper->init();
    const std::string noDaemon = "no OLA daemon (olad) on " + where() + "; DMX input off";
    ASSERT_TRUE(eventually([&] { return PluginLog::count(noDaemon) == 1; })) << PluginLog::all();
    wrapper->processEvents();
    EXPECT_EQ(recorder->count(), 0u);

    ASSERT_NO_FATAL_FAILURE(startDaemon());
    ASSERT_TRUE(listening()) << PluginLog::all();
    EXPECT_EQ(PluginLog::count(noDaemon), 1) << "retries are not logged:" << PluginLog::all();
    ASSERT_NO_FATAL_FAILURE(connectSender());
    ASSERT_TRUE(sender->send(0, {0, 0, 0, 0, 0, 200}));
    EXPECT_EQ(posted(1), (std::vector<PostedInput>{dmx(6, 200)}));

    sender.reset();
    daemon->stop();
    ASSERT_TRUE(eventually([] { return PluginLog::count("the OLA daemon (olad) went away; DMX input off") == 1; }))
        << PluginLog::all();
    ASSERT_NO_FATAL_FAILURE(startDaemon());
    ASSERT_TRUE(listening(0, 2)) << PluginLog::all();
    EXPECT_EQ(PluginLog::count(noDaemon), 1) << PluginLog::all();
    ASSERT_NO_FATAL_FAILURE(connectSender());
    // A new olad starts dark: the same level is news again.
    ASSERT_TRUE(sender->send(0, {0, 0, 0, 0, 0, 200}));
    EXPECT_EQ(posted(1), (std::vector<PostedInput>{dmx(6, 200)}));
}

TEST_F(DmxInputTest, StopWhileLevelsFlowJoinsTheInputAndPostsNothingMore) {
    ASSERT_NO_FATAL_FAILURE(startDaemon());
    const int threadsBefore = threadsBeforeTheWork();
    wrapper->init();
    ASSERT_TRUE(listening()) << PluginLog::all();
    ASSERT_NO_FATAL_FAILURE(connectSender());

    // The sender's own thread keeps levels moving until it is told to end (at most 100000 frames).
    std::atomic<bool> sending{true};
    std::atomic<int> frames{0};
    DmxSender* flowing = sender.get();
    std::thread desk([&] {
        std::vector<uint8_t> levels(512, 0);
        for (int i = 0; sending && i < 100000; ++i) {
            for (uint8_t& level : levels) level = static_cast<uint8_t>(i);
            if (!flowing->send(0, levels)) break;
            ++frames;
        }
    });
    EXPECT_GT(posted(1).size(), 0u) << "no levels arrived";
    wrapper->stop();
    recorder->take();
    wrapper->processEvents();
    sending = false;
    desk.join();
    EXPECT_EQ(recorder->count(), 0u) << "posted after Stop";
    EXPECT_TRUE(eventually([&] { return threadsOfThisProcess() == threadsBefore; }))
        << threadsOfThisProcess() << " threads, " << threadsBefore << " before the DMX input started";
    EXPECT_GT(frames.load(), 0);
}

}  // namespace
