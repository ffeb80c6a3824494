// The beat service following synthesised audio through its table, the way an
// audio feeder drives it: tempo, beat times, silence, tempo steps and re-Init.

#include <string>
#include <vector>

#include "PulsewatchTest.h"

namespace {

constexpr double kTempoTolerance = 0.02;
constexpr double kBeatTolerance = 0.070;  // seconds
// Beat times are compared from here on, once the tracker has had time to lock.
constexpr double kScoringStart = 5.0;

const char* soundName(Sound sound) {
    return sound == Sound::Clicks ? "clicks" : sound == Sound::Drums ? "drums" : "silence";
}

TEST_F(PulsewatchTest, TempoSettlesWithinTwoPercentAfterTenSeconds) {
    struct Case {
        Sound sound;
        double bpm;
        int rate;
        int block;
    };
    const Case cases[] = {
        {Sound::Clicks, 120, 44100, 64},   {Sound::Clicks, 120, 44100, 441}, {Sound::Clicks, 120, 44100, 1023},
        {Sound::Clicks, 120, 44100, 4096}, {Sound::Clicks, 120, 48000, 256}, {Sound::Clicks, 120, 48000, 2048},
        {Sound::Clicks, 100, 48000, 1024}, {Sound::Clicks, 140, 44100, 512}, {Sound::Clicks, 75, 44100, 2048},
        {Sound::Drums, 100, 44100, 1024},  {Sound::Drums, 120, 48000, 441},  {Sound::Drums, 140, 44100, 1023},
        {Sound::Drums, 110, 44100, 4096},  {Sound::Drums, 100, 48000, 64},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(soundName(c.sound)) + " at " + std::to_string(c.bpm) + " BPM, " +
                                 std::to_string(c.rate) + " Hz, blocks of " + std::to_string(c.block);
        ASSERT_TRUE(beat->Init(c.rate)) << name;
        const FeedRun run = feed(*beat, synthesise(c.rate, {{c.sound, c.bpm, 20.0}}), c.block);
        beat->Close();
        EXPECT_TRUE(run.finite) << name;
        EXPECT_LE(run.worstTempoError(c.bpm, 10.0), kTempoTolerance) << name;
    }
}

TEST_F(PulsewatchTest, BeatsMatchClean120BpmClicks) {
    // Small blocks, so the block that reports a beat dates it closely.
    for (int rate : {44100, 48000}) {
        ASSERT_TRUE(beat->Init(rate));
        const TestAudio audio = synthesise(rate, {{Sound::Clicks, 120, 30.0}});
        const FeedRun run = feed(*beat, audio, 64);
        beat->Close();
        const double f = fMeasure(run.beatsBetween(kScoringStart, audio.seconds()),
                                  beatsBetween(audio.beats, kScoringStart, audio.seconds()), kBeatTolerance);
        EXPECT_GE(f, 0.9) << rate << " Hz";
    }
}

TEST_F(PulsewatchTest, SilenceGivesNoBeatsAndNoNaN) {
    for (int block : {64, 1023, 4096}) {
        ASSERT_TRUE(beat->Init(44100));
        const FeedRun run = feed(*beat, synthesise(44100, {{Sound::Silence, 0, 20.0}}), block);
        int selected = 0;
        beat->getResonatorInfo(nullptr, nullptr, &selected);
        beat->Close();
        EXPECT_TRUE(run.beats.empty()) << "blocks of " << block;
        EXPECT_TRUE(run.finite) << "blocks of " << block;
        EXPECT_EQ(selected, -1) << "blocks of " << block;
        EXPECT_EQ(run.worstTempoError(120, 0.0), 0.0) << "blocks of " << block;
    }
}

TEST_F(PulsewatchTest, TrackingGoesOnAfterASilentGap) {
    ASSERT_TRUE(beat->Init(48000));
    const TestAudio audio =
        synthesise(48000, {{Sound::Clicks, 120, 10.0}, {Sound::Silence, 0, 6.0}, {Sound::Clicks, 120, 14.0}});
    const FeedRun run = feed(*beat, audio, 1024);
    beat->Close();
    EXPECT_TRUE(run.finite);
    EXPECT_LE(run.worstTempoError(120, 25.0), kTempoTolerance);
}

TEST_F(PulsewatchTest, ATempoStepIsFollowed) {
    ASSERT_TRUE(beat->Init(44100));
    const TestAudio audio = synthesise(44100, {{Sound::Drums, 140, 15.0}, {Sound::Drums, 100, 20.0}});
    const FeedRun run = feed(*beat, audio, 512);
    beat->Close();
    EXPECT_LE(run.worstTempoError(140, 10.0, 15.0), kTempoTolerance) << "before the step";
    EXPECT_LE(run.worstTempoError(100, 25.0), kTempoTolerance) << "ten seconds after the step";
}

TEST_F(PulsewatchTest, ANewInitStartsAfresh) {
    ASSERT_TRUE(beat->Init(44100));
    const FeedRun first = feed(*beat, synthesise(44100, {{Sound::Clicks, 100, 12.0}}), 1024);
    ASSERT_FALSE(first.beats.empty());
    beat->Close();
    ASSERT_TRUE(beat->Init(48000));
    const FeedRun second = feed(*beat, synthesise(48000, {{Sound::Clicks, 120, 20.0}}), 1024);
    beat->Close();
    // Nothing predicted by the first run is due in the second.
    EXPECT_TRUE(second.beatsBetween(0.0, 1.0).empty());
    EXPECT_LE(second.worstTempoError(120, 10.0), kTempoTolerance);
}

}  // namespace
