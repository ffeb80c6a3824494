// The 'BTRK' table and entry commands, through the plug-in's real library.

#include <cmath>
#include <vector>

#include "PulsewatchTest.h"

namespace {

// The pointer command must hand back the same table the fixture reads as beat, and ComStartEffect
// is expected to leave the result at -7.
TEST_F(PulsewatchTest, EntryCommandsAnswerTheBeatService) {
    EXPECT_EQ(send(ComGetExtensionTag), kTagService);
    EXPECT_EQ(send(ComReadServiceName), kServiceBeat);
    EXPECT_EQ(send(ComReadServicePtr), reinterpret_cast<intptr_t>(beat));
    EXPECT_EQ(send(ComStartEffect), -7) << "an unknown command changed the result";
}

// Every reserved field must read zero and every entry must be filled, except GetBeatInfo, which
// alone is left null.
TEST_F(PulsewatchTest, TableHoldsItsEntriesAndNoBeatInfo) {
    EXPECT_EQ(beat->version, kServiceTableVersion);
    EXPECT_EQ(beat->reserved0, 0);
    EXPECT_EQ(beat->reserved1, 0);
    for (uint8_t byte : beat->reserved2) EXPECT_EQ(byte, 0);
    EXPECT_NE(beat->Init, nullptr);
    EXPECT_NE(beat->Close, nullptr);
    EXPECT_NE(beat->Analyze, nullptr);
    EXPECT_NE(beat->GetBeatTime, nullptr);
    EXPECT_NE(beat->SetBeatTime, nullptr);
    EXPECT_NE(beat->GetBeatsPerMinutes, nullptr);
    EXPECT_NE(beat->getResonatorInfo, nullptr);
    EXPECT_EQ(beat->GetBeatInfo, nullptr);
}

TEST_F(PulsewatchTest, AHostOfAnOlderVersionIsRefused) {
    // After a refused init the fixture's instance stays null, and the pointer command answers 0
    // instead of the table's address.
    send(ComInitService, kLowestRefusedHostVersion);
    EXPECT_EQ(com.instance, nullptr);
    EXPECT_EQ(send(ComReadServicePtr), 0);
}

// GetBeatTime answers in thousandths of a beat counted from the last beat: 250 ms into a 500 ms
// beat gives 500, and a negative time gives a negative part.
TEST_F(PulsewatchTest, BeforeAnyBeatTheClockRunsAt120) {
    EXPECT_EQ(beat->GetBeatsPerMinutes(), kBeatDefaultTempoTenths);
    struct Case {
        int now;
        int expected;
    };
    // A 500 ms beat from time 0; the part of a beat stops at a whole beat.
    const Case cases[] = {{0, 0}, {250, 500}, {499, 998}, {500, 1000}, {10000, 1000}, {-250, -500}};
    for (const Case& c : cases) EXPECT_EQ(beat->GetBeatTime(c.now), c.expected) << "now " << c.now;
    // The expectations show beat 7 placed at 1000 ms, so 1250 ms is half a beat later: 7 x 1000 +
    // 500 = 7500.
    beat->SetBeatTime(7, 1000);
    EXPECT_EQ(beat->GetBeatTime(1250), 7500);
    // Only a value below the whole beat 7000 is required here; no exact result is pinned for a
    // time earlier than the set beat.
    EXPECT_LT(beat->GetBeatTime(900), 7000) << "a time before the last beat";
}

TEST_F(PulsewatchTest, InitTakesOnlyRatesItCanTrack) {
    struct Case {
        int rate;
        bool taken;
    };
    const Case cases[] = {
        {44100, true}, {48000, true}, {96000, true}, {32000, true}, {22050, true}, {11025, true}, {8000, true},
        {0, false},  // no rate
        {-44100, false},
        {299, false},    // below the envelope rate: no divisor to find
        {10007, false},  // prime: the only divisor is the rate itself
    };
    // Each rate gets its own Init and Close, so an accepted rate cannot leave a running tracker
    // behind that changes the next case.
    for (const Case& c : cases) {
        EXPECT_EQ(beat->Init(c.rate), c.taken) << "rate " << c.rate;
        beat->Close();
    }
}

// The block holds 1024 interleaved stereo frames of 1000. Analyze must answer false before Init,
// after Close, and on a null buffer or a count of zero or less; two Closes in a row must also be
// harmless.
TEST_F(PulsewatchTest, AnalyzeAnswersFalseWithoutARunningTracker) {
    const std::vector<short> block(2 * 1024, 1000);
    EXPECT_FALSE(beat->Analyze(block.data(), 1024)) << "before Init";
    beat->Close();
    beat->Close();
    ASSERT_TRUE(beat->Init(44100));
    EXPECT_FALSE(beat->Analyze(nullptr, 1024));
    EXPECT_FALSE(beat->Analyze(block.data(), 0));
    EXPECT_FALSE(beat->Analyze(block.data(), -5));
    beat->Close();
    EXPECT_FALSE(beat->Analyze(block.data(), 1024)) << "after Close";
}

// An Init while already running succeeds rather than failing, and a single Close then ends it.
TEST_F(PulsewatchTest, ASecondInitWhileRunningIsTaken) {
    ASSERT_TRUE(beat->Init(44100));
    EXPECT_TRUE(beat->Init(44100));
    beat->Close();
}

// getResonatorInfo hands out one array address that stays the same before Init, while running, and
// after a re-Init at another rate. Before Init it reports -1 for the selected resonator.
TEST_F(PulsewatchTest, ResonatorEnergiesKeepOneAddress) {
    int count = -1, selected = 7;
    double* before = nullptr;
    beat->getResonatorInfo(&count, &before, &selected);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(selected, -1);
    ASSERT_TRUE(beat->Init(48000));
    // All-null outputs must be accepted without any write.
    beat->getResonatorInfo(nullptr, nullptr, nullptr);
    double* running = nullptr;
    beat->getResonatorInfo(&count, &running, &selected);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(running, before);
    beat->Close();
    ASSERT_TRUE(beat->Init(44100));
    double* again = nullptr;
    beat->getResonatorInfo(nullptr, &again, nullptr);
    EXPECT_EQ(again, before) << "a reader on another thread would hold a freed array";
    beat->Close();
}

// After ComEndService, Init is refused and Analyze answers false, yet the tempo and the beat clock
// still answer with their defaults.
TEST_F(PulsewatchTest, EndingTheServiceLeavesTheClockRunning) {
    EXPECT_EQ(send(ComEndService), 0);
    EXPECT_FALSE(beat->Init(44100));
    const std::vector<short> block(2 * 512, 0);
    EXPECT_FALSE(beat->Analyze(block.data(), 512));
    int count = -3;
    // energies points at count itself, so a write through either output would change count. count
    // staying -3 shows that neither output was written.
    double* energies = reinterpret_cast<double*>(&count);
    beat->getResonatorInfo(&count, &energies, nullptr);
    EXPECT_EQ(count, -3) << "touched without a tracker";
    EXPECT_EQ(beat->GetBeatsPerMinutes(), kBeatDefaultTempoTenths);
    EXPECT_EQ(beat->GetBeatTime(250), 500);
}

}  // namespace
