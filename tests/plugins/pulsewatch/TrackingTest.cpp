// The beat service following synthesised audio through its table, the way an
// audio feeder drives it: tempo, beat times, silence, tempo steps and re-Init.

#include <iterator>
#include <string>
#include <vector>

#include "PulsewatchTest.h"

namespace {

constexpr double kTempoTolerance = 0.02;
constexpr double kBeatTolerance = 0.070;  // seconds
// Beat times are compared from here on, once the tracker has had time to lock.
constexpr double kScoringStart = 5.0;

TEST_F(PulsewatchTest, TempoSettlesWithinTwoPercentAfterTenSeconds) {
    // Odd sizes carry frames from one block to the next.
    const int blocks[] = {64, 441, 1023, 4096, 256, 2048, 512, 1024, 128};
    int row = 0;
    for (Sound sound : {Sound::Clicks, Sound::Drums, Sound::Backbeat})
        for (int rate : {44100, 48000})
            for (double bpm : kTrackedTempos) {
                const int block = blocks[row++ % std::size(blocks)];
                const std::string name = std::string(soundName(sound)) + " at " +
                                         std::to_string(static_cast<int>(bpm)) + " BPM, " + std::to_string(rate) +
                                         " Hz, blocks of " + std::to_string(block);
                ASSERT_TRUE(beat->Init(rate)) << name;
                const FeedRun run = feed(*beat, synthesise(rate, {{sound, bpm, 20.0}}), block);
                beat->Close();
                EXPECT_TRUE(run.finite) << name;
                EXPECT_LE(run.worstTempoError(bpm, 10.0), kTempoTolerance) << name;
            }
}

TEST_F(PulsewatchTest, EighthNotesDoNotTakeOverASlowBeat) {
    // At slow tempos the hi-hat's eighths make the half period nearly as
    // strong as the beat; over a longer run it must not take over even once.
    struct Case {
        Sound sound;
        double bpm;
    };
    const Case cases[] = {{Sound::Drums, 73}, {Sound::Backbeat, 72}, {Sound::Backbeat, 73}};
    for (const Case& c : cases) {
        const std::string name = std::string(soundName(c.sound)) + " at " + std::to_string(static_cast<int>(c.bpm));
        ASSERT_TRUE(beat->Init(44100)) << name;
        const FeedRun run = feed(*beat, synthesise(44100, {{c.sound, c.bpm, 30.0}}), 1024);
        beat->Close();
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
    struct Case {
        Sound sound;
        double before;
        double after;
        int rate;
        int block;
    };
    const Case cases[] = {
        {Sound::Drums, 140, 100, 44100, 512},
        {Sound::Clicks, 90, 150, 48000, 441},
        {Sound::Backbeat, 160, 80, 44100, 1023},
        // A step of a few resonators, beyond the reach that keeps a neighbour.
        {Sound::Clicks, 120, 126, 48000, 4096},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(soundName(c.sound)) + " from " +
                                 std::to_string(static_cast<int>(c.before)) + " to " +
                                 std::to_string(static_cast<int>(c.after)) + " BPM at " + std::to_string(c.rate) +
                                 " Hz";
        ASSERT_TRUE(beat->Init(c.rate)) << name;
        const TestAudio audio = synthesise(c.rate, {{c.sound, c.before, 15.0}, {c.sound, c.after, 20.0}});
        const FeedRun run = feed(*beat, audio, c.block);
        beat->Close();
        EXPECT_LE(run.worstTempoError(c.before, 10.0, 15.0), kTempoTolerance) << name << ", before the step";
        EXPECT_LE(run.worstTempoError(c.after, 25.0), kTempoTolerance) << name << ", ten seconds after the step";
    }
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
