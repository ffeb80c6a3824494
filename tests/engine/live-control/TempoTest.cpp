// The tempo: typed, tapped and followed from a beat tracker behind a fake
// 'BTRK' table; and the audio-input wrapper over a fake 'AUIN' table.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "AudioInputServices.h"
#include "BeatServices.h"
#include "LiveControlWorld.h"
#include "Patience.h"
#include "controllers/BpmController.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/VisualEffect.h"
#include "services/AudioInputServiceImpl.h"
#include "services/BeatServiceImpl.h"

namespace {

// A tracker table built to the 'BTRK' contract: answers the tempo the test sets.
std::atomic<int> gTrackerTenths{1200};
// Atomic because the tracker can be called from the detection thread while the test reads the
// counts.
std::atomic<int> gTrackerInits{0};
std::atomic<int> gTrackerFrames{0};
std::atomic<int> gTrackerCloses{0};

// Init counts calls and accepts any positive rate, Analyze adds up the frames and returns false,
// and the tempo is answered in tenths.
BeatService fakeTracker() {
    BeatService table{};
    table.version = kServiceTableVersion;
    table.Init = [](int rate) { return ++gTrackerInits, rate > 0; };
    table.Close = [] { ++gTrackerCloses; };
    table.Analyze = [](const short*, int frames) { return gTrackerFrames += frames, false; };
    table.GetBeatsPerMinutes = [] { return gTrackerTenths.load(); };
    return table;
}

class TempoTest : public LiveControlTest {
protected:
    void SetUp() override {
        LiveControlTest::SetUp();
        // The globals outlive each test, so they are reset here.
        gTrackerTenths = 1200;
        gTrackerInits = gTrackerFrames = gTrackerCloses = 0;
        tempo = std::make_shared<BpmController>();
        // The controller's clock reads now, so tapAfter moves time exactly without any waiting.
        tempo->setClock([this] { return now.load(); });
        wireControls({tempo});
        post(PerformanceModeEntered);
        log->clear();
    }
    void TearDown() override {
        tempo.reset();
        LiveControlTest::TearDown();
    }
    // Advances the fake clock by the given microseconds, then posts a tap.
    void tapAfter(int64_t microseconds) {
        now += microseconds;
        post(BpmTap);
    }
    std::vector<int> announced() { return log->valuesOf(BeatsPerMinuteChanged); }
    // Waits until the tempo announced last is the given one; false after 5 s
    // (scaled).
    bool waitForBpm(int bpm) {
        return patience::waitUntil(
            [&] {
                auto values = announced();
                return !values.empty() && values.back() == bpm;
            },
            std::chrono::seconds(5));
    }

    std::shared_ptr<BpmController> tempo;
    // Fake time in microseconds, moved only by tapAfter.
    std::atomic<int64_t> now{1000000000};
};

TEST_F(TempoTest, TapsHalfADistanceApartMoveHalfwayEachTime) {
    struct Case {
        int from;
        int64_t interval;
        int taps;
        std::vector<int> expected;
    } cases[] = {
        {120, 500000, 3, {120, 120}},
        {100, 500000, 4, {110, 115, 117}},
        {380, 100000, 2, {400}},
    };
    // The first tap only starts a measurement. From 100, taps 0.5 s apart measure 120 and each
    // step goes halfway: 110, 115, then 117 for 117.5. From 380, 0.1 s measures 600, halfway is
    // 490, capped at 400.
    for (auto& c : cases) {
        application->setBeatsPerMinute(c.from);
        // Setting the tempo also ends any tapping, so each case starts a fresh measurement.
        post(std::make_shared<GenericEvent<int>>(SetBeatsPerMinute, c.from));  // ends any tapping
        log->clear();
        for (int i = 0; i < c.taps; ++i) tapAfter(c.interval);
        EXPECT_EQ(announced(), c.expected) << "from " << c.from;
    }
}

TEST_F(TempoTest, SlowTapsRestartAndBouncesAreIgnored) {
    application->setBeatsPerMinute(100);
    tapAfter(0);
    // A 6 s gap is over the 5 s limit.
    tapAfter(6000000);
    EXPECT_TRUE(announced().empty()) << "a tap after 5 s only starts a new measurement";
    tapAfter(500000);
    EXPECT_EQ(announced(), (std::vector<int>{110}));
    // Gaps of 0 and 999 µs are both under 1 ms and are ignored.
    tapAfter(0);
    tapAfter(999);
    EXPECT_EQ(announced().size(), 1u) << "taps under 1 ms apart are no taps";
    // Brings the gap since the last counted tap to 500000 µs, measuring 120, so the tempo moves
    // from 110 to 115.
    tapAfter(500000 - 999);
    EXPECT_EQ(announced(), (std::vector<int>{110, 115})) << "measured from the last real tap";
}

TEST_F(TempoTest, TypedTempoIsClampedAndAnnouncedBeforeTheStrobeRefresh) {
    // The strobe speed is set to 33 to show that SetStrobeSpeed resends the current speed after a
    // typed tempo.
    application->getPerformanceStrobe()->setParam(0, 33);
    struct Case {
        int typed, stored;
    } cases[] = {{1000, 400}, {5, 20}, {128, 128}};
    for (auto& c : cases) {
        log->clear();
        post(std::make_shared<GenericEvent<int>>(SetBeatsPerMinute, c.typed));
        EXPECT_EQ(application->getBeatsPerMinute(), c.stored) << c.typed;
        EXPECT_EQ(log->sequence({BeatsPerMinuteChanged, SetStrobeSpeed}),
                  (std::vector<Signal>{BeatsPerMinuteChanged, SetStrobeSpeed}));
        EXPECT_EQ(log->valuesOf(SetStrobeSpeed), (std::vector<int>{33})) << "the speed is unchanged";
    }
}

TEST_F(TempoTest, TheBeatTrackerSetsTheTempoClamped) {
    BeatService table = fakeTracker();
    // The service wraps the local table, which lives until the service is removed at the end of
    // the test.
    T_StaticSingleton<ServiceManager>::Instance().setBeatService(std::make_shared<BeatServiceImpl>(&table));
    // 1215 tenths is 121.5 and is announced as 121.
    gTrackerTenths = 1215;
    post(BeatDetectionOn);
    EXPECT_TRUE(waitForBpm(121));
    EXPECT_EQ(application->getBeatsPerMinute(), 121);
    struct Case {
        int tenths, bpm;
    } cases[] = {{150, 20}, {5000, 400}, {1333, 133}};
    for (auto& c : cases) {
        gTrackerTenths = c.tenths;
        EXPECT_TRUE(waitForBpm(c.bpm)) << c.tenths << " tenths";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Four announcements in all: 121, 20, 400 and 133.
    EXPECT_EQ(announced().size(), 4u) << "an unchanged tempo is announced once";
    // Under detection the strobe speed comes before the tempo announcement, the reverse of a typed
    // tempo.
    EXPECT_EQ(log->sequence({SetStrobeSpeed, BeatsPerMinuteChanged}).front(), SetStrobeSpeed);

    // Leaving performance mode makes the controller inactive, so the tracker's 90 is not
    // announced.
    post(PerformanceModeLeft);
    EXPECT_EQ(tempo->getCurrentStateID(), BpmController::INACTIVE_STATE);
    gTrackerTenths = 900;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(announced().back(), 90) << "leaving performance mode stops detection";
    // Detection is still switched on, so entering performance mode returns to the detection state.
    post(PerformanceModeEntered);
    EXPECT_EQ(tempo->getCurrentStateID(), BpmController::BEAT_DETECTION_STATE);
    EXPECT_TRUE(waitForBpm(90)) << "and entering it again restarts it";
    post(BeatDetectionOff);
    T_StaticSingleton<ServiceManager>::Instance().setBeatService(nullptr);
}

TEST_F(TempoTest, DetectionWithoutATrackerPublishesNothing) {
    // No beat service is set: detection produces no tempo within 60 ms.
    post(BeatDetectionOn);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(announced().empty());
    post(BeatDetectionOff);
    // Switching detection off returns the controller to its active state.
    EXPECT_EQ(tempo->getCurrentStateID(), BpmController::ACTIVE_STATE);
}

// An input table built to the 'AUIN' contract: the test delivers the blocks.
struct FakeInput {
    // Static so the table's plain function pointers can reach them; the counts are reset at the
    // start of the test that uses them.
    static inline AudioInputCallback callback = nullptr;
    static inline int opens = 0, starts = 0, closes = 0;
    static inline bool refuse = false;
    static AudioInputService table() {
        AudioInputService t{};
        t.head.version = kServiceTableVersion;
        // Open counts its calls and returns a non-null handle unless refuse is set.
        t.Open = []() -> void* { return ++opens, refuse ? nullptr : reinterpret_cast<void*>(0x1234); };
        t.Start = [](void*) { return ++starts, 0; };
        // Closing clears the callback, so no block can arrive after stop.
        t.Close = [](void*) { ++closes; callback = nullptr; };
        t.SetCallback = [](void*, AudioInputCallback cb, void*) { return callback = cb, 0; };
        return t;
    }
};

TEST_F(TempoTest, TheAudioInputFeedsTheLevelMeterAndTheTracker) {
    AudioInputService input = FakeInput::table();
    BeatService tracker = fakeTracker();
    T_StaticSingleton<ServiceManager>::Instance().setBeatService(std::make_shared<BeatServiceImpl>(&tracker));
    FakeInput::opens = FakeInput::starts = FakeInput::closes = 0;
    {
        AudioInputServiceImpl audio(&input);
        ASSERT_TRUE(audio.start());
        // A second start returns the same handle without opening again.
        EXPECT_EQ(audio.start(), reinterpret_cast<void*>(0x1234)) << "started once";
        EXPECT_EQ(FakeInput::opens, 1);
        ASSERT_TRUE(FakeInput::callback);
        // 512 frames of two channels, every sample 2000.
        std::vector<short> block(512 * 2, 2000);
        for (int i = 0; i < 20; ++i) FakeInput::callback(block.data(), 512, 2, 44100, nullptr);
        FakeInput::callback(nullptr, 0, 2, 44100, nullptr);
        // Twenty full blocks and one empty block give two level announcements, each 101.
        EXPECT_EQ(log->valuesOf(AudioInputLevel), (std::vector<int>{101, 101}));
        EXPECT_EQ(gTrackerInits.load(), 1);
        // The tracker is initialised once and fed all 10240 frames.
        EXPECT_EQ(gTrackerFrames.load(), 20 * 512);
        audio.stop();
        audio.stop();
        EXPECT_EQ(FakeInput::closes, 1) << "a second stop does not close a released handle";
        EXPECT_EQ(gTrackerCloses.load(), 1);
    }
    FakeInput::refuse = true;
    // Open is refused: start returns null and stop closes nothing.
    AudioInputServiceImpl none(&input);
    EXPECT_EQ(none.start(), nullptr);
    none.stop();
    EXPECT_EQ(FakeInput::closes, 1);
    FakeInput::refuse = false;
    // levelOf returns -1 when it is given no samples.
    EXPECT_EQ(AudioInputServiceImpl::levelOf(nullptr, 10, 2), -1);
    T_StaticSingleton<ServiceManager>::Instance().setBeatService(nullptr);
}

}  // namespace
