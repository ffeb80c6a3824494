// The performance output: both decks ticked by the output's clock, mixed by
// the crossfader, held by freeze, blacked out, and the effect clock.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "LiveWorld.h"
#include "controllers/ControllerEvents.h"
#include "controllers/PlaybackEngineThread.h"
#include "playback/FrameReadyEvent.h"
#include "model/Application.h"
#include "model/DeckCellEvent.h"
#include "Patience.h"

namespace {

const uint32_t kRed = 0xFF0000;
const uint32_t kBlue = 0x0000FF;

class PerformanceOutputTest : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        recorder = std::make_shared<SignalRecorder>(std::vector<Signal>{
            DeckOutputFrame, PerformanceOutputFrame, DeckClipFinished, DeckPreviewFrame, FramesPerSecond,
            DeckPreviewPlayState});
        recorder->attach();
        mapSolid(0, 0, {"FF0000"});
        mapSolid(0, 1, {"0000FF"});
        wire();
    }
    void TearDown() override {
        recorder->detach();
        LiveTest::TearDown();
    }

    // Performance mode with red on deck A and blue on deck B.
    void enter() {
        int sleeps = clock->sleepCount();
        post(std::make_shared<Event>(PerformanceModeEntered));
        post(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_A, 0, 0));
        post(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 0, 1));
        ASSERT_TRUE(clock->waitForSleeps(sleeps + 1)) << "the performance engine never ticked";
    }
    void run(int ticks) { ASSERT_TRUE(clock->step(ticks)) << "the performance engine stopped ticking"; }
    uint32_t lastLed() {
        auto sent = leds->sent();
        return sent.empty() ? 0xDEADBEEF : sent.back().centre;
    }

    // The play states reported to a deck's transport buttons.
    std::vector<PlayStates> reportedStates(DeckID deck) {
        std::vector<PlayStates> out;
        for (auto& e : recorder->events(DeckPreviewPlayState))
            if (e->getComponentId() == deck)
                out.push_back(std::static_pointer_cast<GenericPairEvent<PlayStates, short>>(e)->getFirst());
        return out;
    }
    void playCommand(DeckID deck, PlayStates state) {
        auto command = std::make_shared<GenericPairEvent<PlayStates, short>>(DeckPreviewPlayCommand, state, 0);
        post(ControllerEvents::forComponent(command, deck));
    }
    // Ticks until the deck has reported that many states; far beyond a clip's 160 frames.
    void runUntilReported(DeckID deck, size_t count) {
        for (int tick = 0; tick < 400 && reportedStates(deck).size() < count; ++tick) run(1);
    }

    std::shared_ptr<SignalRecorder> recorder;
};

// Distance between two colours, channel by channel.
int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

TEST_F(PerformanceOutputTest, CrossfaderShowsOneDeckAtEitherEnd) {
    enter();
    struct Case {
        int crossfader;
        uint32_t expected;
        const char* name;
    } cases[] = {{0, kRed, "crossfader 0: deck A alone"},
                 {255, kBlue, "crossfader 255: deck B alone"},
                 {300, kBlue, "crossfader above 255: deck B alone"},
                 {0, kRed, "back to 0: deck A again"}};
    for (const Case& c : cases) {
        post(std::make_shared<GenericEvent<int>>(CrossfaderChanged, c.crossfader));
        run(2);
        EXPECT_LE(distance(lastLed(), c.expected), 1)
            << c.name << ": expected " << std::hex << c.expected << ", LEDs got " << lastLed();
    }
    // The decks posted their frames within the output's ticks.
    EXPECT_GE(recorder->events(DeckOutputFrame).size(), 2u * 8u);
    EXPECT_FALSE(recorder->events(DeckPreviewFrame).empty());
}

TEST_F(PerformanceOutputTest, BlackoutSendsBlackWhileTheDecksPlayOn) {
    enter();
    run(2);
    ASSERT_EQ(lastLed(), kRed);
    application->setBlackout(true);
    size_t deckFrames = recorder->events(DeckOutputFrame).size();
    run(3);
    EXPECT_EQ(lastLed(), 0u) << "blackout must reach the LEDs";
    auto previews = recorder->events(PerformanceOutputFrame);
    ASSERT_FALSE(previews.empty());
    auto bitmap = std::static_pointer_cast<FrameReadyEvent>(previews.back())->getBitMap();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(pixelAt(bitmap.get(), 10, 10) & 0xFFFFFF, 0u) << "the preview under blackout";
    EXPECT_GT(recorder->events(DeckOutputFrame).size(), deckFrames) << "the decks stop under blackout";
    application->setBlackout(false);
    run(2);
    EXPECT_EQ(lastLed(), kRed);
}

TEST_F(PerformanceOutputTest, FreezeHoldsTheDecksAfterTheFirstFrame) {
    application->setFreeze(true);
    enter();
    run(5);
    // Only the very first tick reaches the decks (one frame per deck).
    EXPECT_EQ(recorder->events(DeckOutputFrame).size(), 2u);
    uint64_t frozenTime = performance->getPlaybackAttributes()->getOutputEffectTime();
    run(3);
    EXPECT_EQ(performance->getPlaybackAttributes()->getOutputEffectTime(), frozenTime) << "effects keep their time";
    EXPECT_GE(leds->count(), 8u) << "the output is still sent every frame";
    application->setFreeze(false);
    run(2);
    EXPECT_EQ(recorder->events(DeckOutputFrame).size(), 2u + 2u * 2u);
}

TEST_F(PerformanceOutputTest, EffectTimeAdvancesOneBeatPerBeatAtTheRealFrameRate) {
    struct Case {
        int fps;
        uint64_t perFrame;
    } cases[] = {{40, 50}, {60, 33}};
    for (const Case& c : cases) {
        application->setOutputFPS(c.fps);
        ASSERT_NO_FATAL_FAILURE(enter());
        uint64_t before = performance->getPlaybackAttributes()->getOutputEffectTime();
        // Read only while the engine waits for the next tick.
        ASSERT_NO_FATAL_FAILURE(run(c.fps));
        uint64_t after = performance->getPlaybackAttributes()->getOutputEffectTime();
        EXPECT_EQ(after - before, c.perFrame * c.fps) << c.fps << " fps at 120 bpm, " << c.fps << " frames";
        post(DeactivatePerformance);
    }
}

TEST_F(PerformanceOutputTest, FinishedPlayOnceClipReportsTheEndEveryFrame) {
    enter();
    run(1);
    // DeckPreviewPlayCommand carries the deck: deck A plays its clip once.
    auto command = std::make_shared<GenericPairEvent<PlayStates, short>>(DeckPreviewPlayCommand, PLAY_STATE_PLAY, 0);
    post(ControllerEvents::forComponent(command, DECK_A));
    // 64 cells at 120 bpm: 4 s, 160 frames at 40 fps.
    for (int i = 0; i < 35; ++i) run(5);
    auto finished = recorder->events(DeckClipFinished);
    ASSERT_GE(finished.size(), 5u) << "a finished clip reports on every frame";
    for (auto& e : finished) EXPECT_EQ(e->getComponentId(), 0);
}

TEST_F(PerformanceOutputTest, APlayedOnceClipEndsOnAStoppedDeckAndTheNextClipLightsPlayAgain) {
    enter();
    run(1);
    playCommand(DECK_A, PLAY_STATE_PLAY);
    runUntilReported(DECK_A, 1);
    EXPECT_EQ(reportedStates(DECK_A), std::vector<PlayStates>{PLAY_STATE_STOP}) << "the clip played to its end";
    run(5);
    EXPECT_EQ(reportedStates(DECK_A).size(), 1u) << "told once, not on every black frame";
    EXPECT_TRUE(reportedStates(DECK_B).empty()) << "deck B loops on";

    // Another cell plays its clip in the kept play state: the buttons show it.
    post(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_A, 0, 1));
    EXPECT_EQ(reportedStates(DECK_A), (std::vector<PlayStates>{PLAY_STATE_STOP, PLAY_STATE_PLAY}));
    runUntilReported(DECK_A, 3);
    EXPECT_EQ(reportedStates(DECK_A), (std::vector<PlayStates>{PLAY_STATE_STOP, PLAY_STATE_PLAY, PLAY_STATE_STOP}));

    // Play pressed again replays the clip; a stop the user asks for shows on its own.
    playCommand(DECK_A, PLAY_STATE_PLAY);
    run(5);
    playCommand(DECK_A, PLAY_STATE_STOP);
    run(5);
    post(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_A, 0, 0));
    run(5);
    EXPECT_EQ(reportedStates(DECK_A).size(), 3u);
}

TEST_F(PerformanceOutputTest, DeckFramesAreStoredWhileAnotherThreadHoldsTheControllersLock) {
    enter();
    // The GUI thread holds the controller's lock (as when it stops the engine)...
    std::promise<void> holding, release;
    std::thread gui([&] {
        PlaybackController::ControllerLock held(*performance);
        holding.set_value();
        release.get_future().wait();
    });
    holding.get_future().wait();
    // ...and a deck frame arrives on another thread: it must not wait for it.
    auto frame = solidBitmap(20, 10, 0xFF00FF00);
    auto stored = std::async(std::launch::async, [&] {
        performance->receiveEvent(std::make_shared<FrameReadyEvent>(DeckOutputFrame, frame, 3, 1, 1, 3, DECK_B));
    });
    bool done = stored.wait_for(patience::scaled(std::chrono::seconds(10))) == std::future_status::ready;
    release.set_value();
    gui.join();
    ASSERT_TRUE(done) << "the deck frame waited for the controller's lock";
    EXPECT_EQ(performance->getDeckBPlayback().getBitMap(), frame);
}

}  // namespace
