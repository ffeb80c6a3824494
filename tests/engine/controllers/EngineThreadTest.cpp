// The engine thread under a hand-stepped clock: its waits and catching up,
// every play state, the rewinds on entry, seeking, and the command queue.

#include <gtest/gtest.h>

#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "ControllerWorld.h"
#include "controllers/PlaybackEngineThread.h"
#include "core/EventBus.h"
#include "playback/commands/PlaybackSeekCommand.h"

namespace {

// Records what each tick showed, and lets a test give a tick a duration.
class RecordingController : public PlaybackController {
public:
    // Every sleep and time reading of the engine goes through this hand-stepped clock, so a tick
    // comes only when a test steps it.
    explicit RecordingController(const std::shared_ptr<ManualEngineClock>& clock)
        : PlaybackController(40, 20, 0, 9), manualClock(clock) {
        setEngineClock(clock);
    }
    // The engine thread calls note() on this object, so it is stopped and joined here, before the
    // clock, mutex and recorded entries it touches are destroyed.
    ~RecordingController() override {
        stopEngineThread();
        joinStoppedEngines();
    }

    // A null frame is recorded as "empty"; any other frame is recorded by its position in
    // milliseconds, e.g. "frame 25" for the second 25 ms frame.
    void handleFrame(std::shared_ptr<Frame> frame) override {
        note(frame ? "frame " + std::to_string(frame->getPosition()) : std::string("empty"));
    }
    void handleBlackFrame(int durationInCells) override { note("black " + std::to_string(durationInCells)); }

    // Each shown frame counts as one tick. The cost at that tick's index is added to the clock
    // while the engine is still inside the tick, so the engine sees the tick last that long. With
    // costs {0, 5000} the first tick takes no time and the second takes 5 ms; ticks past the end
    // of costs take none.
    void note(const std::string& entry) {
        std::lock_guard<std::mutex> guard(mutex);
        int64_t cost = tick < static_cast<int>(costs.size()) ? costs[tick] : 0;
        ++tick;
        if (cost) manualClock->advance(cost);
        shown.push_back(entry);
    }
    // Commands record through here, so they neither use up a tick index nor move the clock; only
    // shown frames do.
    void log(const std::string& entry) {
        std::lock_guard<std::mutex> guard(mutex);
        shown.push_back(entry);
    }
    // Swapping under the lock hands back everything recorded since the last call and leaves the
    // list empty, so each call sees only new entries.
    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> out;
        out.swap(shown);
        return out;
    }

    // Microseconds that the tick of each index lasts.
    std::vector<int64_t> costs;

private:
    std::shared_ptr<ManualEngineClock> manualClock;
    // Guards tick and shown, which the engine thread writes while the test thread reads them.
    std::mutex mutex;
    int tick = 0;
    std::vector<std::string> shown;
};

class LoggingCommand : public Command {
public:
    LoggingCommand(RecordingController& controller, std::string name, bool spawn = false)
        : controller(controller), name(std::move(name)), spawn(spawn) {}
    // A spawning command queues its follower while the queue is being run; the command-queue test
    // expects that follower on the following tick, not the current one.
    void execute() override {
        controller.log(name);
        if (spawn) controller.queuePlaybackCommand(std::make_shared<LoggingCommand>(controller, name + " follower"));
    }

private:
    // Held by reference, so a command must not run after its controller is gone.
    RecordingController& controller;
    std::string name;
    bool spawn;
};

typedef std::vector<std::string> Shown;

class EngineThreadTest : public ControllerTest {
protected:
    // Every test gets a fresh clock and controller, so the sleep list and the tick indexes start
    // at zero.
    void SetUp() override {
        ControllerTest::SetUp();
        clock = std::make_shared<ManualEngineClock>();
        controller = std::make_shared<RecordingController>(clock);
    }
    // The controller goes first, so its destructor stops the engine thread before the shared test
    // world is torn down.
    void TearDown() override {
        controller.reset();
        ControllerTest::TearDown();
    }

    // A 100 ms tree (four 25 ms frames) and an engine that has run its first tick.
    std::shared_ptr<ScriptedPlayback> startWithTree(double duration = 100.0) {
        auto tree = std::make_shared<ScriptedPlayback>(controller->getPlaybackAttributes(), duration);
        controller->setPlayback(tree);
        startEngine();
        return tree;
    }
    // Waiting for the first sleep means the first tick has finished. What that tick showed is
    // thrown away, so run() returns only the ticks a test steps.
    void startEngine() {
        controller->startEngineThread(true);
        EXPECT_TRUE(clock->waitForSleeps(1)) << "the first tick never came";
        controller->taken();
    }
    // Steps the clock through that many sleeps, so that many more ticks run; it fails if the
    // engine stops asking to sleep.
    Shown run(int ticks) {
        EXPECT_TRUE(clock->step(ticks)) << "the engine stopped ticking";
        return controller->taken();
    }
    // The tests compare raw state IDs: 2 loop, 3 play once, 4 play to the last frame, 5 pause, 6
    // seeking, 7 stop.
    int state() { return controller->getEngine()->getCurrentStateID(); }

    std::shared_ptr<ManualEngineClock> clock;
    std::shared_ptr<RecordingController> controller;
};

}  // namespace

TEST_F(EngineThreadTest, WaitsTheRestOfThePeriodAndCatchesUpWhenLate) {
    struct Case {
        const char* name;
        double treeLength;       // 0: no tree
        int64_t firstSleepOverrun;  // us the first sleep lasts longer than asked
        int64_t secondTickCost;     // us
        uint32_t expectedSleep;     // after the second tick
        std::vector<double> expectedJumps;
    } cases[] = {
        {"tick 5 ms after a sleep 1 ms too long", 0, 1000, 5000, 19, {}},
        {"tick 30 ms after an exact sleep", 1000, 0, 30000, 0, {5.0}},
        {"tick 25.9 ms", 1000, 0, 25900, 0, {0.0}},
        {"tick 24 ms", 1000, 0, 24000, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own clock, so its sleep list holds only that case's two sleeps.
        clock = std::make_shared<ManualEngineClock>();
        controller = std::make_shared<RecordingController>(clock);
        // Index 0 is the first tick, which ends with the first sleep; index 1 is the tick after
        // it, and its cost decides the second sleep.
        controller->costs = {0, c.secondTickCost};
        std::shared_ptr<ScriptedPlayback> tree;
        // A length of 0 leaves the controller without a playback, so the first case has no tree to
        // jump.
        if (c.treeLength > 0) {
            tree = std::make_shared<ScriptedPlayback>(controller->getPlaybackAttributes(), c.treeLength);
            controller->setPlayback(tree);
        }
        clock->overrunNextSleep(c.firstSleepOverrun);
        controller->startEngineThread(true);
        ASSERT_TRUE(clock->waitForSleeps(1));
        // Ends the first sleep; the engine then runs the costly tick and asks for its second
        // sleep.
        ASSERT_TRUE(clock->step(1));
        std::vector<uint32_t> sleeps = clock->sleeps();
        ASSERT_EQ(sleeps.size(), 2u);
        EXPECT_EQ(sleeps[0], 25u);
        EXPECT_EQ(sleeps[1], c.expectedSleep);
        if (tree) {
            EXPECT_EQ(tree->jumps, c.expectedJumps);
        }
        controller->stop();
    }
}

// A 10 ms tree ends before the 25 ms period, so the sleep only reaches the end. A 2 ms tick gives
// 10 - 2 = 8 ms; a 12 ms tick would give -2 ms, which becomes 0.
TEST_F(EngineThreadTest, ThePeriodEndsWithThePlaybackAndNeverGoesNegative) {
    struct Case {
        const char* name;
        int64_t tickCost;
        uint32_t expectedSleep;
    } cases[] = {{"10 ms left, tick 2 ms", 2000, 8}, {"10 ms left, tick 12 ms", 12000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock = std::make_shared<ManualEngineClock>();
        controller = std::make_shared<RecordingController>(clock);
        // Only the first tick has a cost here, because the sleep checked is the first one.
        controller->costs = {c.tickCost};
        auto tree = std::make_shared<ScriptedPlayback>(controller->getPlaybackAttributes(), 10.0);
        controller->setPlayback(tree);
        controller->startEngineThread(true);
        ASSERT_TRUE(clock->waitForSleeps(1));
        EXPECT_EQ(clock->sleeps()[0], c.expectedSleep);
        EXPECT_TRUE(tree->jumps.empty()) << "no lateness is reported on this path";
        controller->stop();
    }
}

// At 60 frames a second the period is 16.67 ms. Rounding every sleep the same way would total 60 ×
// 16 = 960 or 60 × 17 = 1020 ms, so a total between 999 and 1001 needs the fraction carried from
// one sleep to the next.
TEST_F(EngineThreadTest, WholeMillisecondSleepsAverageAFractionalPeriod) {
    controller->getPlaybackAttributes()->setFramerate(60);
    startEngine();
    ASSERT_TRUE(clock->step(60));
    std::vector<uint32_t> sleeps = clock->sleeps();
    // Sums the 60 sleeps asked for after the stepped ticks and leaves out the one after the
    // start-up tick.
    int total = std::accumulate(sleeps.begin() + 1, sleeps.begin() + 61, 0);
    EXPECT_GE(total, 999) << "60 periods of 16.67 ms";
    EXPECT_LE(total, 1001) << "60 periods of 16.67 ms";
}

// Four 25 ms frames make the 100 ms tree. Looping wraps to frame 0, playing once turns black after
// frame 75, playing to the last frame holds frame 75, pausing holds frame 0, stopping shows black
// from the start, and the out-of-range value 7 falls back to looping.
TEST_F(EngineThreadTest, EachPlayStateShowsItsFrames) {
    struct Case {
        const char* name;
        int playState;
        int ticks;
        int expectedState;
        Shown expected;
    } cases[] = {
        {"loop", PLAY_STATE_LOOP, 6, 2, {"frame 0", "frame 25", "frame 50", "frame 75", "frame 0", "frame 25"}},
        {"play once", PLAY_STATE_PLAY, 6, 3, {"frame 0", "frame 25", "frame 50", "frame 75", "black 1", "black 1"}},
        {"play to the last frame", PLAY_STATE_PLAY_TO_LAST_FRAME, 6, 4,
         {"frame 0", "frame 25", "frame 50", "frame 75", "frame 75", "frame 75"}},
        {"pause", PLAY_STATE_PAUSE, 3, 5, {"frame 0", "frame 0", "frame 0"}},
        {"stop", PLAY_STATE_STOP, 2, 7, {"black 1", "black 1"}},
        {"out of range selects loop", 7, 5, 2, {"frame 0", "frame 25", "frame 50", "frame 75", "frame 0"}},
    };
    // Attached once for all cases. No tick here runs late, so no case reports PlaybackFinished,
    // not even the one played once to black.
    auto finished = std::make_shared<SignalRecorder>(std::vector<Signal>{PlaybackFinished});
    finished->attach();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock = std::make_shared<ManualEngineClock>();
        controller = std::make_shared<RecordingController>(clock);
        startWithTree();
        controller->changePlayState(static_cast<PlayStates>(c.playState));
        EXPECT_EQ(state(), c.expectedState);
        EXPECT_EQ(run(c.ticks), c.expected);
        controller->stop();
    }
    EXPECT_TRUE(finished->events(PlaybackFinished).empty()) << "no lateness, so nothing reports the end";
    finished->detach();
}

// Until a play state is chosen, each tick runs the queued commands and then passes a null frame to
// handleFrame, which is recorded as "empty".
TEST_F(EngineThreadTest, BeforeAnyPlayStateEveryTickRunsCommandsAndShowsNothing) {
    startWithTree();
    EXPECT_TRUE(controller->isPaused()) << "the first state counts as paused";
    controller->queuePlaybackCommand(std::make_shared<LoggingCommand>(*controller, "command"));
    EXPECT_EQ(run(2), (Shown{"command", "empty", "empty"}));
}

TEST_F(EngineThreadTest, EnteringAStateRewindsAsItShould) {
    // Five played ticks show frames 0, 25, 50 and 75 and then black, which finishes the tree.
    auto tree = startWithTree();
    controller->changePlayState(PLAY_STATE_PLAY);
    run(5);  // to the end: black
    ASSERT_TRUE(tree->finished());
    controller->changePlayState(PLAY_STATE_PLAY);  // again: the finished playback rewinds
    EXPECT_EQ(run(2), (Shown{"frame 0", "frame 25"}));

    controller->changePlayState(PLAY_STATE_LOOP);  // not finished: stays
    EXPECT_EQ(run(1), (Shown{"frame 50"}));

    controller->changePlayState(PLAY_STATE_STOP);  // always rewinds
    EXPECT_EQ(run(1), (Shown{"black 1"}));
    controller->changePlayState(PLAY_STATE_PAUSE);  // a stopped engine does not pause
    EXPECT_EQ(state(), 7);
    // Stop rewound the tree, so play starts again at frame 0.
    controller->changePlayState(PLAY_STATE_PLAY);
    EXPECT_EQ(run(1), (Shown{"frame 0"}));
    EXPECT_FALSE(controller->isPaused());
}

// Cells last 62.5 ms, so seeking to cell 2 lands on frame 125. While seeking (state 6) every tick
// repeats the sought frame, and the end of the seek selects pause rather than going back to stop.
TEST_F(EngineThreadTest, ASeekWhileStoppedEndsPausedAtTheSoughtCell) {
    auto tree = startWithTree(1000.0);
    controller->changePlayState(PLAY_STATE_STOP);
    run(1);
    controller->sendEngineEvent(std::make_shared<Event>(EngineSeekBegin));
    EXPECT_EQ(state(), 6);
    controller->queuePlaybackCommand(std::make_shared<PlaybackSeekCommand>(tree, 2));
    EXPECT_EQ(run(2), (Shown{"frame 125", "frame 125"}));
    controller->sendEngineEvent(std::make_shared<Event>(EngineSeekEnd));
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(controller->getEngine()->getSelectedState(), 5);
    EXPECT_TRUE(controller->isPaused());
    EXPECT_EQ(run(1), (Shown{"frame 125"}));
}

// The start-up tick takes cost index 0. Index 1 is the first played tick: 110 ms long, 85 ms past
// the 25 ms period. That lateness is jumped and carries the 100 ms tree past its end, and this
// late path is the one that posts PlaybackFinished, carrying component id 9.
TEST_F(EngineThreadTest, ALateJumpThatEndsAPlayedOnceTreeIsReported) {
    auto finished = std::make_shared<SignalRecorder>(std::vector<Signal>{PlaybackFinished});
    finished->attach();
    controller->costs = {0, 110000};  // the first played tick lasts 110 ms: 85 ms late
    auto tree = startWithTree();
    controller->changePlayState(PLAY_STATE_PLAY);
    run(1);
    EXPECT_TRUE(tree->finished());
    auto events = finished->events(PlaybackFinished);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->getComponentId(), 9);
    finished->detach();
}

// The producer is joined before stepping, so all three commands are queued before the tick. They
// run in queue order ahead of the frame, and B's follower, queued while B ran, waits for the next
// tick.
TEST_F(EngineThreadTest, CommandsFromAnotherThreadRunFirstOnTheNextTickInOrder) {
    startWithTree(1000.0);
    controller->changePlayState(PLAY_STATE_PAUSE);
    std::thread producer([&] {
        controller->queuePlaybackCommand(std::make_shared<LoggingCommand>(*controller, "A"));
        controller->queuePlaybackCommand(std::make_shared<LoggingCommand>(*controller, "B", true));
        controller->queuePlaybackCommand(std::make_shared<LoggingCommand>(*controller, "C"));
    });
    producer.join();
    EXPECT_EQ(run(1), (Shown{"A", "B", "C", "frame 0"}));
    EXPECT_EQ(run(1), (Shown{"B follower", "frame 0"}));
    EXPECT_EQ(run(1), (Shown{"frame 0"}));
}

// Stop joins the thread, stops and drops the tree once, and discards the queued command. The
// restarted engine has no tree, so its first tick records only "empty" and never "never".
TEST_F(EngineThreadTest, StopJoinsTheEngineAndDropsQueuedCommands) {
    auto tree = startWithTree();
    controller->queuePlaybackCommand(std::make_shared<LoggingCommand>(*controller, "never"));
    controller->stop();
    EXPECT_FALSE(controller->isEngineRunning());
    EXPECT_FALSE(controller->getPlayback());
    EXPECT_EQ(tree->stops, 1);
    // Counted before the start: the new engine may have slept already by the time it is asked.
    const int sleptBefore = clock->sleepCount();
    controller->startEngineThread(true);
    ASSERT_TRUE(clock->waitForSleeps(sleptBefore + 1));
    EXPECT_EQ(controller->taken(), (Shown{"empty"}));
}

// With no engine, the play state is stored and read back, the seek events change nothing, and a
// second stop does no harm.
TEST_F(EngineThreadTest, WithoutAnEnginePlayStateAndSeekCallsAreKeptOrIgnored) {
    controller->changePlayState(PLAY_STATE_PLAY);
    EXPECT_EQ(controller->getPlayState(), PLAY_STATE_PLAY);
    EXPECT_FALSE(controller->isPaused());
    controller->sendEngineEvent(std::make_shared<Event>(EngineSeekBegin));
    controller->sendEngineEvent(std::make_shared<Event>(EngineSeekEnd));
    controller->stop();
    controller->stop();
    EXPECT_FALSE(controller->isEngineRunning());
}

// Started without its thread, the engine counts as running but nothing ticks or sleeps. One
// EngineTick event runs one tick in the calling thread and shows the first frame of the looping
// tree.
TEST_F(EngineThreadTest, AnEngineStartedWithoutItsThreadTicksOnlyWhenTold) {
    auto tree = std::make_shared<ScriptedPlayback>(controller->getPlaybackAttributes(), 100.0);
    controller->setPlayback(tree);
    controller->startEngineThread(false);
    EXPECT_TRUE(controller->isEngineRunning());
    EXPECT_TRUE(controller->taken().empty());
    controller->changePlayState(PLAY_STATE_LOOP);
    {
        // Whoever ticks a thread-less engine holds its controller's lock, as the engine's own worker does.
        PlaybackController::ControllerLock held(*controller);
        controller->getEngine()->receiveEvent(std::make_shared<Event>(EngineTick));
    }
    EXPECT_EQ(controller->taken(), (Shown{"frame 0"}));
    EXPECT_EQ(clock->sleepCount(), 0);
}
