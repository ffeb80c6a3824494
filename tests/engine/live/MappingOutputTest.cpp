// Mapping mode: the test patterns, the step to the performance output and
// back, and the relay of performance frames to the device preview.

#include <gtest/gtest.h>

#include "LiveWorld.h"
#include "playback/FrameReadyEvent.h"

namespace {

// Records the signals these tests inspect. The recorder is attached before wire(), so nothing
// posted after the controllers are registered is missed; the controllers then run on the full bus
// with the manual clock.
class MappingOutputTest : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        recorder = std::make_shared<SignalRecorder>(
            std::vector<Signal>{TestPatternChanged, PerformanceModeEntered, DeactivatePerformance,
                                PerformanceOutputFrame, SelectedDeviceOutputFrame, MappingOutputFrame,
                                PerformanceOutputResized});
        recorder->attach();
        wire();
    }
    void TearDown() override {
        recorder->detach();
        LiveTest::TearDown();
    }

    std::vector<unsigned int> patterns() {
        // Collects the pattern number from each TestPatternChanged event of type
        // GenericEvent<unsigned int>; other payloads are skipped.
        std::vector<unsigned int> out;
        for (auto& e : recorder->events(TestPatternChanged))
            if (auto p = std::dynamic_pointer_cast<GenericEvent<unsigned int>>(e)) out.push_back(p->getData());
        return out;
    }
    int state() { return mapping->getCurrentStateID(); }

    std::shared_ptr<SignalRecorder> recorder;
};

TEST_F(MappingOutputTest, PatternsCycleThroughThePerformanceOutput) {
    typedef MappingPlaybackController M;
    post(MappingModeEntered);
    EXPECT_EQ(state(), M::PLAYING_PATTERN_STATE);
    EXPECT_EQ(recorder->events(DeactivatePerformance).size(), 1u) << "a test pattern switches the decks off";

    struct Step {
        Signal signal;
        int state;
        const char* name;
    } steps[] = {{NextPattern, M::PLAYING_PATTERN_STATE, "next: pattern 1"},
                 {NextPattern, M::PLAYING_PATTERN_STATE, "next: pattern 2"},
                 {NextPattern, M::PLAYING_PERFORMANCE_OUTPUT_STATE, "next past 2: performance output"},
                 {NextPattern, M::PLAYING_PATTERN_STATE, "next from the output: pattern 0"},
                 {PreviousPattern, M::PLAYING_PERFORMANCE_OUTPUT_STATE, "previous at 0: performance output"},
                 {PreviousPattern, M::PLAYING_PATTERN_STATE, "previous from the output: pattern 2"}};
    // There are three patterns, 0 to 2, with the performance output as the step between 2 and 0 in
    // both directions.
    for (const Step& step : steps) {
        post(step.signal);
        EXPECT_EQ(state(), step.state) << step.name;
    }
    // Pattern 0 comes from entering mapping mode, then 1, 2, 0 and 2 follow. Steps onto the output
    // add no pattern, but each one posts PerformanceModeEntered, hence the count of two.
    EXPECT_EQ(patterns(), (std::vector<unsigned int>{0, 1, 2, 0, 2}));
    EXPECT_EQ(recorder->events(PerformanceModeEntered).size(), 2u);
    EXPECT_EQ(performance->getCurrentStateID(), PerformanceOutputPlaybackController::INACTIVE_STATE)
        << "pattern 2 shows: the performance output is off again";
}

TEST_F(MappingOutputTest, PatternImageReachesTheLedsAndThePreviews) {
    post(MappingModeEntered);
    auto image = solidBitmap(32, 16, 0xFF00FF00);
    post(std::make_shared<GenericSharedPEvent<CBitMap>>(MappingCanvasImage, image));
    // Three manual ticks let the engine push the image to the LEDs; the expected centre colour is
    // the image's green without its alpha byte.
    ASSERT_TRUE(clock->step(3));
    ASSERT_FALSE(leds->sent().empty());
    EXPECT_EQ(leds->sent().back().centre, 0x00FF00u);
    auto shown = recorder->events(MappingOutputFrame);
    ASSERT_EQ(shown.size(), 1u) << "the pattern goes to the previews once";
    auto bitmap = std::static_pointer_cast<FrameReadyEvent>(shown[0])->getBitMap();
    ASSERT_TRUE(bitmap);
    // 64 x 32 is the mapping controller's own size from wire, not the size of the 32 x 16 image.
    EXPECT_EQ(bitmap->bounds.right - bitmap->bounds.left, 64);
    EXPECT_EQ(bitmap->bounds.bottom - bitmap->bounds.top, 32);
}

TEST_F(MappingOutputTest, FromProgrammingModeTheOutputIsWokenAndRelayed) {
    post(ProgrammingModeEntered);
    int sleeps = clock->sleepCount();
    post(MappingModeEntered);
    EXPECT_EQ(state(), MappingPlaybackController::PLAYING_PERFORMANCE_OUTPUT_STATE);
    EXPECT_EQ(performance->getCurrentStateID(), PerformanceOutputPlaybackController::ACTIVE_STATE);
    ASSERT_FALSE(recorder->events(PerformanceOutputResized).empty()) << "the output takes the mapping view's size";
    // Waits until the engine has slept once more on the clock, so the steps below are ticks it
    // actually runs.
    ASSERT_TRUE(clock->waitForSleeps(sleeps + 1));
    ASSERT_TRUE(clock->step(3));
    auto frames = recorder->events(PerformanceOutputFrame);
    auto relayed = recorder->events(SelectedDeviceOutputFrame);
    ASSERT_GE(frames.size(), 3u);
    // The engine may show its very first frame before the relay is in place.
    ASSERT_GE(relayed.size() + 1, frames.size());
    ASSERT_LE(relayed.size(), frames.size());
    // Relayed frames are the tail of the performance frames; the two asserts above keep the offset
    // at 0 or 1.
    size_t offset = frames.size() - relayed.size();
    for (size_t i = 0; i < relayed.size(); ++i)
        EXPECT_EQ(std::static_pointer_cast<FrameReadyEvent>(frames[i + offset])->getBitMap(),
                  std::static_pointer_cast<FrameReadyEvent>(relayed[i])->getBitMap())
            << "frame " << i + offset << " is relayed with the same bitmap";
}

TEST_F(MappingOutputTest, SizeCommandWithoutAnEngineActsAtOnce) {
    post(PerformanceModeEntered);
    // With performance mode entered, the 120 x 60 size command must reach the mapping attributes
    // without any clock step.
    post(std::make_shared<GenericPairEvent<int, int>>(TestPatternCommand, 120, 60));
    EXPECT_EQ(mapping->getPlaybackAttributes()->getWidth(), 120);
    EXPECT_EQ(mapping->getPlaybackAttributes()->getHeight(), 60);
}

}  // namespace
