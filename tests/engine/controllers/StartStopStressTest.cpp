// Starting and stopping the programming output and the preview over and over
// from one thread while another commands them and their engines tick.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "ControllerWorld.h"
#include "controllers/OutputPlaybackController.h"
#include "controllers/SelectedVisualPlaybackController.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "Patience.h"

namespace {

// A hang here is a deadlock: report it and end the run instead of waiting forever.
void finishOrDie(std::future<void>& work, const char* what) {
    // The wait is four minutes scaled by patience. std::_Exit skips destructors and atexit
    // handlers, so the destructor of a std::async future, which would block on the stuck thread,
    // never runs, and the run ends with status 3.
    if (work.wait_for(patience::scaled(std::chrono::minutes(4))) == std::future_status::ready) return;
    std::fprintf(stderr, "deadlock: %s did not finish\n", what);
    std::fflush(stderr);
    std::_Exit(3);
}

// One layer holding a 16-cell orange pattern, made the programmed sequence.
PatternFile* programOrangePattern(Sequence& sequence, Application& application) {
    // The layer and the pattern are handed to the sequence; the returned pointer is used only for
    // the pattern's id.
    auto* layer = new Layer(0);
    auto* pattern = new PatternFile("solid-FF8000");
    pattern->setDurationInCells(16);
    layer->addElement(pattern);
    sequence.addLayer(layer);
    application.setProgrammingCue(&sequence);
    return pattern;
}

}  // namespace

TEST_F(ControllerTest, StartingAndStoppingAThousandTimesNeverDeadlocks) {
    auto sequence = std::make_unique<Sequence>();
    PatternFile* pattern = programOrangePattern(*sequence, *application);
    const long long cue = pattern->getId();

    // No setEngineClock call is made here, unlike the test below, so these engines are not stepped
    // by a ManualEngineClock.
    auto output = std::make_shared<OutputPlaybackController>(300, 200);
    auto preview = std::make_shared<SelectedVisualPlaybackController>(280, 180);
    auto recorder = std::make_shared<SignalRecorder>(std::vector<Signal>{FramesPerSecond});
    recorder->attach();

    std::atomic<bool> done{false};
    std::atomic<int> commands{0};
    // Over 1000 rounds, the switcher starts both controllers and stops them again. The output is
    // stopped by ProgrammingModeLeft and the preview by ApplicationClosing. Every fourth round
    // also closes and reloads the project while both are started.
    auto switcher = std::async(std::launch::async, [&] {
        for (int i = 0; i < 1000; ++i) {
            output->receiveEvent(std::make_shared<Event>(ProgrammingModeEntered));
            preview->receiveEvent(std::make_shared<Event>(ProgrammingModeEntered));
            if (i % 4 == 0) {
                output->receiveEvent(std::make_shared<Event>(ProjectClosing));
                output->receiveEvent(std::make_shared<Event>(ProjectLoaded));
                preview->receiveEvent(std::make_shared<Event>(ProjectClosing));
                preview->receiveEvent(std::make_shared<Event>(ProjectLoaded));
            }
            if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let a few ticks run
            output->receiveEvent(std::make_shared<Event>(ProgrammingModeLeft));
            preview->receiveEvent(std::make_shared<Event>(ApplicationClosing));
        }
        // The commander polls done, so it stops only after the switcher's last round.
        done = true;
    });
    auto commander = std::async(std::launch::async, [&] {
        const PlayStates states[] = {PLAY_STATE_PLAY, PLAY_STATE_LOOP, PLAY_STATE_PAUSE, PLAY_STATE_STOP,
                                     PLAY_STATE_PLAY_TO_LAST_FRAME};
        for (int i = 0; !done; ++i) {
            // The commander cycles through all five play states, seeks within the pattern's 16
            // cells, reselects the cue and switches the frame rate between 60 and 40, pausing 200
            // µs between rounds.
            PlayStates state = states[i % 5];
            output->receiveEvent(
                std::make_shared<GenericPairEvent<PlayStates, short>>(OutputPreviewPlayCommand, state, 0));
            preview->receiveEvent(
                std::make_shared<GenericPairEvent<PlayStates, short>>(VisualPreviewPlayCommand, state, 0));
            output->receiveEvent(std::make_shared<Event>(OutputPreviewSeekStart));
            output->receiveEvent(std::make_shared<GenericEvent<int>>(OutputPreviewSeek, i % 16));
            output->receiveEvent(std::make_shared<Event>(OutputPreviewSeekEnd));
            preview->receiveEvent(std::make_shared<GenericListEvent<long long>>(
                SelectedCuesChanged, std::vector<long long>{cue}));
            preview->receiveEvent(std::make_shared<GenericIdEvent<double>>(SetFrameRate, 0, i % 2 ? 60.0 : 40.0));
            ++commands;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // The switcher is waited for first, because the commander can end only after done is set.
    finishOrDie(switcher, "the start and stop thread");
    finishOrDie(commander, "the commanding thread");

    // The switcher's last round stopped both engines. A nonzero LED count shows that the output
    // ticked at some point during the run.
    EXPECT_FALSE(output->isEngineRunning());
    EXPECT_FALSE(preview->isEngineRunning());
    EXPECT_GT(leds->count(), 0u) << "the output never ticked";
    EXPECT_GT(commands.load(), 0);
    output.reset();
    preview.reset();
    recorder->detach();
    application->setProgrammingCue(nullptr);
}

TEST_F(ControllerTest, AStopInsideAHandlerDoesNotWaitForATickBlockedOnTheLock) {
    auto sequence = std::make_unique<Sequence>();
    programOrangePattern(*sequence, *application);
    auto clock = std::make_shared<ManualEngineClock>();
    auto output = std::make_shared<OutputPlaybackController>(300, 200);
    output->setEngineClock(clock);
    output->receiveEvent(std::make_shared<Event>(ProgrammingModeEntered));
    // The engine is now asleep on the manual clock, and framesBefore is the count before the
    // contested tick.
    ASSERT_TRUE(clock->waitForSleeps(1));
    size_t framesBefore = leds->count();

    auto work = std::async(std::launch::async, [&] {
        // A caller already inside the controller (as a handler that posts on is).
        PlaybackController::ControllerLock held(*output);
        // The sleep gives the woken worker time to reach the lock and block on it before the stop
        // is sent.
        clock->grant(1);  // the worker wakes and waits for this lock
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // This stop is made while the lock is still held. Waiting here for the blocked tick would
        // never end, and finishOrDie would report it.
        output->receiveEvent(std::make_shared<Event>(ProgrammingModeLeft));
    });
    finishOrDie(work, "a stop made under the controller's lock");
    // The stopped engine is joined only after the worker thread has let go of the lock.
    output->joinStoppedEngines();
    EXPECT_FALSE(output->isEngineRunning());
    // The granted tick must not have reached the LEDs once the engine was stopped.
    EXPECT_EQ(leds->count(), framesBefore) << "a stopped engine must not tick again";
    output.reset();
    application->setProgrammingCue(nullptr);
}
