// The tracker's analysis classes, through the library the plug-in is built
// from: what the table cannot show (rates, estimates, delay lines, allocations).

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "BeatTimeInterpolator.h"
#include "BeatTracker.h"
#include "TestAudio.h"
#include "beats.h"
#include "filter.h"
#include "resonatorbank.h"
#include "rms.h"

// Counts the allocations of the thread that asks for it.
namespace {
// Both counters are thread_local, so only allocations made on the thread that switches gCounting
// on are counted, and other threads running at the same time add nothing.
thread_local bool gCounting = false;
thread_local long gAllocations = 0;
}  // namespace

// The replacements pair malloc with free themselves; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // The count goes up before malloc is tried, so a request that then fails is still counted.
    if (gCounting) ++gAllocations;
    // A zero-byte request is turned into one byte, because operator new must return a distinct
    // non-null pointer even for size 0, and malloc(0) may return null, which would be taken for
    // failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    // The throwing operator new may not return null, so a failed malloc becomes std::bad_alloc.
    throw std::bad_alloc();
}
// Both deletes hand memory back to free to match the malloc above; the sized form ignores the
// size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Every beat the tracker reports, at its input frame.
struct Beats {
    // Frames per second used to turn frames into seconds; analyse sets it before any callback can
    // run.
    int rate = 0;
    // The absolute frame at which the current block starts. The tracker reports frames relative to
    // the block it was given.
    int64_t blockStart = 0;
    std::vector<double> times;
    // Matches the tracker's callback shape, with the Beats object passed back as context; the
    // third argument is ignored. For example, blockStart 4096, frame 10 and rate 44100 give 4106 /
    // 44100 ≈ 0.0931 s.
    static void sink(void* context, int frame, double) {
        auto* self = static_cast<Beats*>(context);
        self->times.push_back(static_cast<double>(self->blockStart + frame) / self->rate);
    }
};

// Feeds the audio in blocks whose sizes cycle through the list.
Beats analyse(BeatTracker& tracker, const TestAudio& audio, const std::vector<int>& blocks) {
    Beats beats;
    beats.rate = audio.rate;
    size_t next = 0;
    for (int first = 0; first < audio.frameCount();) {
        // Block sizes are taken round-robin through next % size, and the last block is cut to the
        // frames left. For example, 1000 frames with {441} give 441, 441 and 118. The list must
        // not be empty, or the modulo divides by zero.
        const int length = std::min(blocks[next++ % blocks.size()], audio.frameCount() - first);
        // blockStart is set before Analyze because the sink may fire during the call.
        beats.blockStart = first;
        tracker.Analyze(audio.at(first), length, &Beats::sink, &beats);
        first += length;
    }
    return beats;
}

// Copies the tracker's energy array so it can be compared after the tracker changes; the
// selected-index output is not asked for.
std::vector<double> energiesOf(BeatTracker& tracker) {
    int count = 0;
    double* energies = nullptr;
    tracker.getResonatorInfo(&count, &energies, nullptr);
    // With a count of 0 the copy is simply empty.
    return std::vector<double>(energies, energies + count);
}

// In every row the tracker rate equals the input shifted right by the shift, for example 44100 >>
// 2 = 11025 and 48000 >> 3 = 6000. The maximum delay is 4 below the envelope rate in every row.
TEST(BeatTrackerTest, InitDerivesItsRatesFromTheInput) {
    struct Case {
        int input;
        int rate;
        int envelopeRate;
        int shift;
        int maxDelay;
    };
    const Case cases[] = {
        {44100, 11025, 315, 2, 311}, {48000, 6000, 300, 3, 296}, {32000, 8000, 320, 2, 316},
        {22050, 11025, 315, 1, 311}, {11025, 11025, 315, 0, 311}, {8000, 8000, 320, 0, 316},
    };
    for (const Case& c : cases) {
        BeatTracker tracker;
        // Going by the messages of the next test, the second argument is the envelope rate and the
        // third is the number of resonators.
        ASSERT_TRUE(tracker.Init(c.input, 300, 100)) << c.input;
        EXPECT_EQ(tracker.getRate(), c.rate) << c.input;
        EXPECT_EQ(tracker.getEnvelopeRate(), c.envelopeRate) << c.input;
        EXPECT_EQ(tracker.getDecimationShift(), c.shift) << c.input;
        EXPECT_EQ(tracker.getMaxDelay(), c.maxDelay) << c.input;
    }
}

TEST(BeatTrackerTest, InitRefusesArgumentsItCannotWorkWith) {
    BeatTracker tracker;
    EXPECT_FALSE(tracker.Init(44100, 0, 100)) << "envelope rate 0";
    EXPECT_FALSE(tracker.Init(44100, 300, 0)) << "no resonators";
    EXPECT_FALSE(tracker.Init(44100, 300, BeatTracker::kMaxResonators + 1));
    EXPECT_FALSE(tracker.Init(44100, 20, 100)) << "delays too short for the phase step";
    ASSERT_TRUE(tracker.Init(44100, 300, 100));
    // A second Init without Close is refused. The next check shows the first setup is kept: 11025
    // from 44100, not 6000 from 48000.
    EXPECT_FALSE(tracker.Init(48000, 300, 100)) << "busy";
    EXPECT_EQ(tracker.getRate(), 11025);
}

// Beat times and energies are compared with exact equality, so splitting the input differently
// must not change even the rounding of any result.
TEST(BeatTrackerTest, BlockSizesDoNotChangeTheAnalysis) {
    const TestAudio audio = synthesise(44100, {{Sound::Drums, 100, 8.0}});
    BeatTracker whole, odd;
    ASSERT_TRUE(whole.Init(44100, 300, 100));
    ASSERT_TRUE(odd.Init(44100, 300, 100));
    const Beats a = analyse(whole, audio, {4096});
    // Sizes that are no multiple of the decimation: frames carry over.
    const Beats b = analyse(odd, audio, {441, 1023, 3, 1, 64, 77});
    // Two empty beat lists would also compare equal, so a run with no beats would prove nothing.
    ASSERT_FALSE(a.times.empty());
    EXPECT_EQ(a.times, b.times);
    EXPECT_EQ(energiesOf(whole), energiesOf(odd));
}

TEST(BeatTrackerTest, AnalyzeAllocatesNothing) {
    const TestAudio audio = synthesise(48000, {{Sound::Clicks, 120, 6.0}});
    BeatTracker tracker;
    ASSERT_TRUE(tracker.Init(48000, 300, 100));
    // Init ran before counting starts, so only allocations made inside Analyze are counted.
    gAllocations = 0;
    gCounting = true;
    // Blocks of 441 frames use the overload without a callback; a trailing piece shorter than 441
    // frames is not fed.
    for (int first = 0; first + 441 <= audio.frameCount(); first += 441) tracker.Analyze(audio.at(first), 441);
    // Counting is switched off before the EXPECT, so googletest's own allocations for reporting
    // are not counted.
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
}

TEST(BeatTrackerTest, SilenceLeavesEveryEnergyZero) {
    BeatTracker tracker;
    ASSERT_TRUE(tracker.Init(44100, 300, 100));
    const Beats beats = analyse(tracker, synthesise(44100, {{Sound::Silence, 0, 5.0}}), {1024});
    EXPECT_TRUE(beats.times.empty());
    // Silence must give an energy of exactly 0.0, not just a small one.
    for (double e : energiesOf(tracker)) ASSERT_EQ(e, 0.0);
    int selected = 0;
    tracker.getResonatorInfo(nullptr, nullptr, &selected);
    // -1 is what the tracker reports when no resonator is selected.
    EXPECT_EQ(selected, -1);
}

TEST(BeatTrackerTest, BeatsMatchTheTrueOnesAtEveryTempo) {
    for (Sound sound : {Sound::Clicks, Sound::Drums, Sound::Backbeat})
        for (int rate : {44100, 48000})
            for (double bpm : kTrackedTempos) {
                const TestAudio audio = synthesise(rate, {{sound, bpm, 30.0}});
                BeatTracker tracker;
                ASSERT_TRUE(tracker.Init(rate, 300, 100));
                const Beats beats = analyse(tracker, audio, {1024});
                // Only beats between 5 s and 30 s are scored, on both lists, with a 70 ms
                // tolerance, and each sound, rate and tempo needs an F-measure of at least 0.9.
                const double f =
                    fMeasure(beatsBetween(beats.times, 5.0, 30.0), beatsBetween(audio.beats, 5.0, 30.0), 0.070);
                EXPECT_GE(f, 0.9) << soundName(sound) << " at " << bpm << " BPM, " << rate << " Hz";
            }
}

TEST(BeatTrackerTest, ANewInitForgetsTheLastRun) {
    BeatTracker tracker;
    ASSERT_TRUE(tracker.Init(44100, 300, 100));
    const Beats first = analyse(tracker, synthesise(44100, {{Sound::Clicks, 120, 8.0}}), {1024});
    ASSERT_FALSE(first.times.empty());
    // Checks that the first run really left beats and state behind, so the zero checks after the
    // new Init show a reset and not an untouched tracker.
    ASSERT_GT(tracker.getPredictions().lastBeat(), 0.0);
    tracker.Close();
    ASSERT_TRUE(tracker.Init(44100, 300, 100));
    EXPECT_EQ(tracker.getPredictions().size(), 0);
    EXPECT_EQ(tracker.getPredictions().lastBeat(), 0.0);
    EXPECT_EQ(tracker.getTime(), 0.0);
}

// ---- estimates ----

TEST(BeatsTest, AnEleventhEstimateReplacesTheWeakest) {
    beats list;
    // Estimate i is added at time 1 + i with weight 1 + i, except i = 4, at time 5.0, whose weight
    // of 0.01 makes it the weakest. The first argument, 0.0, is the current time.
    for (int i = 0; i < beats::kCapacity; ++i) list.add_est(0.0, 1.0 + i, i == 4 ? 0.01 : 1.0 + i);
    ASSERT_EQ(list.size(), beats::kCapacity);
    // One more estimate on a full list: the size stays at kCapacity, the estimate at 5.0 is gone
    // and the new one at 20.0 is last.
    list.add_est(0.0, 20.0, 5.0);
    EXPECT_EQ(list.size(), beats::kCapacity);
    for (int i = 0; i < list.size(); ++i) EXPECT_NE(list.time(i), 5.0) << "the weakest stayed";
    EXPECT_EQ(list.time(list.size() - 1), 20.0);
}

TEST(BeatsTest, EstimatesMergeAndWeaken) {
    beats list;
    list.add_est(0.0, 1.0, 1.0);
    list.add_est(0.0, 1.075, 1.0);  // within the merge distance: found and merged
    ASSERT_EQ(list.size(), 1);
    // With equal weights the merged time is the midpoint of 1.0 and 1.075.
    EXPECT_DOUBLE_EQ(list.time(0), 1.0375);
    // The expected weight reads as: the first weight weakened once by 0.8, the second added, and
    // the sum weakened by 0.8 again, (0.8 + 1.0) × 0.8 = 1.44.
    EXPECT_DOUBLE_EQ(list.weight(0), (1.0 * 0.8 + 1.0) * 0.8);
    list.add_est(2.0, 3.0, 1.0);  // now is past the first estimate: it goes
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.time(0), 3.0);
}

TEST(BeatsTest, ABeatNeedsSupportAndSpacing) {
    struct Case {
        const char* name;
        double weight;
        double time;
        bool reported;
    };
    // Weights as added; one step of weakening by 0.8 follows.
    const Case cases[] = {
        {"weight below 0.95", 0.94 / 0.8, 1.0, false},
        {"weight above 0.95", 0.96 / 0.8, 1.0, true},
        {"0.2 s after the last beat", 2.0, 1.2, false},
        {"more than 0.2 s after", 2.0, 1.21, true},
    };
    for (const Case& c : cases) {
        beats list;
        // For the spacing cases a strong beat is first placed at 1.0 and confirmed as reported, so
        // the second estimate is judged by its distance from that beat.
        if (std::string(c.name).find("after") != std::string::npos) {
            list.add_est(0.0, 1.0, 2.0);
            ASSERT_EQ(list.beat(0.999, 0.01), 1.0);
        }
        list.add_est(0.0, c.time, c.weight);
        // The list is asked 1 ms before the estimate's time; a result of 0.0 means no beat was
        // reported.
        const double due = list.beat(c.time - 0.001, 0.01);
        EXPECT_EQ(due != 0.0, c.reported) << c.name;
    }
}

// ---- filters ----

TEST(FilterTest, DenseFilterIsTheDifferenceEquation) {
    const double b[7] = {0.195, -0.9, 1.95, -2.48, 1.95, -0.9, 0.195};
    const double a[7] = {1.0, -2.13, 3.30, -2.69, 1.92, -0.74, 0.339};
    filter f;
    // Order 6 with seven coefficients in each array, and a[0] = 1.
    f.setup(6, a, b);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x, y;
    for (int n = 0; n < 400; ++n) {
        x.push_back(value(random));
        // The reference is the difference equation y[n] = Σ b[i] x[n−i] − Σ a[i] y[n−i] for i ≥ 1,
        // with all history before sample 0 taken as zero.
        double expected = 0.0;
        for (int i = 0; i <= 6; ++i)
            if (n - i >= 0) expected += b[i] * x[n - i];
        for (int i = 1; i <= 6; ++i)
            if (n - i >= 0) expected -= a[i] * y[n - i];
        y.push_back(expected);
        f << x.back();
        // Each pushed sample makes exactly one output ready, and reading it with out() clears
        // ready.
        ASSERT_TRUE(f.ready());
        ASSERT_NEAR(f.out(), expected, 1e-9) << "sample " << n;
        ASSERT_FALSE(f.ready());
    }
    // The state element at index order, here 6, holds the newest output.
    EXPECT_NEAR(f.get_stat()[6], y.back(), 1e-12) << "the last element is the latest output";
}

TEST(FilterTest, CombDelayLineHoldsItsLastOutputs) {
    // y[n] = b0 x[n] + g y[n - 5], order 8: the sparse path.
    const int delay = 5, order = 8;
    const double g = 0.7, b0 = 0.5;
    std::vector<double> a(order + 1, 0.0), b(order + 1, 0.0);
    a[0] = 1.0;
    // a[5] = −g makes the filter add +g·y[n−5]. Every other feedback coefficient is zero.
    a[delay] = -g;
    b[0] = b0;
    filter comb;
    comb.setup(order, a.data(), b.data());
    std::vector<double> outputs;
    for (int n = 0; n < 23; ++n) {
        // An input of 1.0 on every seventh sample and 0.1·n otherwise, so the delay line holds
        // distinct values.
        comb << (n % 7 == 0 ? 1.0 : 0.1 * n);
        outputs.push_back(comb.out());
    }
    const double* line = comb.get_stat();
    // The first delay entries hold g times the last five outputs, oldest first. After 23 samples
    // line[0] = 0.7 × outputs[18] and line[4] = 0.7 × outputs[22].
    for (int k = 0; k < delay; ++k) EXPECT_NEAR(line[k], g * outputs[outputs.size() - delay + k], 1e-12) << k;
    for (int k = delay; k < order; ++k) EXPECT_EQ(line[k], 0.0) << k;
    EXPECT_EQ(line[order], outputs.back());

    filter copy;
    copy.setup(order, a.data(), b.data());
    // The copy gets the whole state, including the zero entries and the newest output, so the next
    // sample must give the same result.
    copy.set_stat(line);
    comb << 0.3;
    copy << 0.3;
    EXPECT_DOUBLE_EQ(copy.out(), comb.out()) << "set_stat takes the state get_stat gave";
}

TEST(FilterTest, ResonatorBankWithWholeDelaysMatchesCombFilters) {
    const int bands = 2, count = 3, order = 12;
    // Whole delays make each resonator a plain comb with a[delay] = −feedback; order 12 covers the
    // longest delay, 12.
    const double delays[count] = {7, 9, 12};
    const int windows[count] = {7, 8, 12};
    const double gains[count] = {0.6, 0.5, 0.4};
    const double feedbacks[count] = {0.8, 0.85, 0.9};
    resonatorbank bank;
    bank.setup(bands, count, delays, windows, gains, feedbacks);
    // The comb filters are stored band by band: band j, resonator l sits at j * count + l.
    std::vector<filter> combs(bands * count);
    for (int j = 0; j < bands; ++j)
        for (int l = 0; l < count; ++l) {
            std::vector<double> a(order + 1, 0.0), b(order + 1, 0.0);
            a[0] = 1.0;
            a[static_cast<int>(delays[l])] = -feedbacks[l];
            b[0] = gains[l];
            combs[j * count + l].setup(order, a.data(), b.data());
        }
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    for (int n = 0; n < 200; ++n) {
        double x[bands];
        for (int j = 0; j < bands; ++j) {
            x[j] = value(random);
            for (int l = 0; l < count; ++l) combs[j * count + l] << x[j];
        }
        // feed takes one sample for each band, the same samples the comb filters of that band
        // received.
        bank.feed(x);
        // Windows are refreshed every 50 samples (n = 49, 99, …), so the check also covers running
        // sums carried across refreshes.
        if (n % 50 == 49) bank.refreshWindows(2);
    }
    for (int j = 0; j < bands; ++j)
        for (int l = 0; l < count; ++l) {
            const double* expected = combs[j * count + l].get_stat();
            std::vector<double> line(static_cast<size_t>(delays[l]));
            bank.delayLine(j, l, line.data());
            double sum = 0.0, squares = 0.0;
            for (int k = 0; k < static_cast<int>(delays[l]); ++k) {
                // Going by the comb test above, the comb state holds feedback times past outputs,
                // so this checks that the bank's delay line holds those same scaled values.
                EXPECT_NEAR(line[k], expected[k], 1e-9) << "band " << j << " resonator " << l << " value " << k;
                if (k < windows[l]) {
                    sum += expected[k];
                    squares += expected[k] * expected[k];
                }
            }
            // The expected window energy is the root of the sum of squares over the first
            // windows[l] entries minus their mean. For delay 9 with window 8, only the first 8
            // entries count.
            EXPECT_NEAR(bank.windowEnergy(j, l), std::sqrt(squares) - sum / windows[l], 1e-9)
                << "band " << j << " resonator " << l;
        }
}

TEST(FilterTest, ResonatorEchoesLandAtMultiplesOfAFractionalDelay) {
    // An impulse comes back after every delay with g times its weight, centred
    // on a multiple of the delay however the delay falls between samples.
    const double g = 0.9;
    for (double delay : {20.0, 20.25, 20.5, 20.8}) {
        resonatorbank bank;
        const int window = 20;
        const double gain = 1.0;
        bank.setup(1, 1, &delay, &window, &gain, &g);
        const int echoes = 5;
        std::vector<double> outputs;
        // delay(0) is the whole part of the delay (the later test checks this), so 20.8 gives a
        // line of 20.
        std::vector<double> line(bank.delay(0));
        // The run is (echoes + 1) × delay samples long, so with 20.25 it runs n = 0…121 and the
        // fifth echo window is complete.
        for (int n = 0; n < (echoes + 1) * delay; ++n) {
            const double x = n == 0 ? 1.0 : 0.0;
            bank.feed(&x);
            bank.delayLine(0, 0, line.data());
            // The newest line entry is g times the newest output, so dividing by g gives the
            // output itself.
            outputs.push_back(line.back() / g);
        }
        for (int k = 1; k <= echoes; ++k) {
            double weight = 0.0, moment = 0.0;
            // Echo k is summed from ⌊(k − 0.5)d⌋ + 1 to ⌊(k + 0.5)d⌋. With d = 20.5 and k = 1 that
            // is samples 11 to 30, and neighbouring echoes never share a sample.
            for (int n = static_cast<int>((k - 0.5) * delay) + 1; n <= static_cast<int>((k + 0.5) * delay); ++n) {
                weight += outputs[n];
                moment += n * outputs[n];
            }
            // Each trip through the loop scales by g, so echo 2 must weigh 0.81 in total however
            // it is split between samples.
            EXPECT_NEAR(weight, std::pow(g, k), 1e-6) << "delay " << delay << ", echo " << k;
            // The centroid of echo k must be k·d, for example 41.0 for echo 2 of 20.5.
            EXPECT_NEAR(moment / weight, k * delay, 1e-6) << "delay " << delay << ", echo " << k;
        }
    }
}

TEST(FilterTest, ResonatorWindowsFollowFractionalDelayLines) {
    const int bands = 3, count = 4;
    const double delays[count] = {8.3, 11.5, 15.0, 19.75};
    // Each window is no longer than the whole part of its delay: 8, 11, 15 and 19.
    const int windows[count] = {8, 6, 15, 19};
    const double gains[count] = {0.6, 0.5, 0.45, 0.4};
    const double feedbacks[count] = {0.8, 0.85, 0.88, 0.9};
    resonatorbank bank;
    bank.setup(bands, count, delays, windows, gains, feedbacks);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    for (int n = 0; n < 3000; ++n) {
        double x[bands];
        for (double& v : x) v = value(random);
        bank.feed(x);
        // Windows are refreshed every 500 samples, so the sums are checked after several refreshes
        // over 3000 samples.
        if (n % 500 == 499) bank.refreshWindows(5);
    }
    for (int j = 0; j < bands; ++j)
        for (int l = 0; l < count; ++l) {
            // The delay line length is the truncated delay, for example 19.75 gives 19.
            ASSERT_EQ(bank.delay(l), static_cast<int>(delays[l]));
            std::vector<double> line(bank.delay(l));
            bank.delayLine(j, l, line.data());
            double sum = 0.0, squares = 0.0;
            for (int k = 0; k < windows[l]; ++k) {
                sum += line[k];
                squares += line[k] * line[k];
            }
            EXPECT_NEAR(bank.windowEnergy(j, l), std::sqrt(squares) - sum / windows[l], 1e-9)
                << "band " << j << " resonator " << l;
        }
}

TEST(RmsTest, EnvelopeOfAConstantInput) {
    struct Case {
        int window;
        double expected;  // for an input of 2
    };
    // Flat: the input itself. Rising half-Hann: scaled by the root of the
    // window's mean weight.
    const int length = 8;
    double meanWeight = 0.0;
    // Weights of a rising half-Hann, 0.5 − 0.5·cos(πi/8) for i = 0…7, averaged over the window.
    for (int i = 0; i < length; ++i) meanWeight += 0.5 - 0.5 * std::cos(i * 6.283185307 / (2.0 * length));
    meanWeight /= length;
    // For a constant input x, the root of Σw·x²/L is x·√(mean weight), and a flat window gives x
    // itself.
    const Case cases[] = {{0, 2.0}, {1, 2.0 * std::sqrt(meanWeight)}};
    for (const Case& c : cases) {
        rms follower;
        // Length 8 and hop 3, so 30 inputs give one value every third input, 10 in all.
        follower.set(length, 3, c.window);
        int values = 0;
        double last = 0.0;
        for (int n = 0; n < 30; ++n) {
            follower << 2.0;
            if (follower.ready()) {
                ++values;
                last = follower.out();
            }
        }
        EXPECT_EQ(values, 10) << "window " << c.window << ": one value every hop";
        EXPECT_NEAR(last, c.expected, 1e-12) << "window " << c.window;
    }
}

TEST(RmsTest, SlidingSumsStayTheWeighedWindow) {
    // Many passes round the ring, loud and quiet, against the window weighed
    // afresh at every value.
    for (int window : {0, 1}) {
        const int length = 37, hop = 5;
        rms follower;
        follower.set(length, hop, window);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        std::vector<double> inputs;
        for (int n = 0; n < 40 * length; ++n) {
            // The level switches between 3000 and 0.01 every 200 samples. Any rounding left in a
            // running sum from a loud stretch would show against the quiet one.
            const double level = (n / 200) % 2 == 0 ? 3000.0 : 0.01;
            inputs.push_back(level * value(random));
            follower << inputs.back();
            if (!follower.ready()) continue;
            double weighed = 0.0;
            for (int i = 0; i < length; ++i) {
                // Positions before the first input count as zero, as if the ring started empty.
                const int at = n - (length - 1) + i;  // the oldest first
                const double x = at >= 0 ? inputs[at] : 0.0;
                // Weight i counts from the oldest value, so window 1 gives the newest values the
                // largest weight.
                const double w = window == 1 ? 0.5 - 0.5 * std::cos(i * 6.283185307 / (2.0 * length)) : 1.0;
                weighed += w * x * x;
            }
            const double expected = std::sqrt(weighed / length);
            // The tolerance is relative to the expected value; the added 1e-3 keeps it above zero
            // when the expected value is near 0.
            ASSERT_NEAR(follower.out(), expected, 1e-9 * (expected + 1e-3)) << "window " << window << ", input " << n;
        }
    }
}

// ---- the beat clock ----

TEST(BeatClockTest, PeriodAndTempoFromTheFramesBetweenBeats) {
    struct Case {
        int64_t frames;
        int period;
        int tempo;
    };
    // At 44100 Hz, 22050 frames are 500 ms. In every row the tempo equals 600000 divided by the
    // period, in tenths of a BPM: 600000 / 500 = 1200, that is 120.0 BPM.
    const Case cases[] = {{22050, 500, 1200}, {26460, 600, 1000}, {17640, 400, 1500}, {33075, 750, 800}};
    for (const Case& c : cases) {
        BeatTimeInterpolator clock;
        clock.setSampleRate(44100);
        // The first beat is at frame 1000, not 0, so only the distance between the beats can
        // decide the period.
        clock.beatAt(1000);
        clock.beatAt(1000 + c.frames);
        EXPECT_EQ(clock.getBeatPeriod(), c.period) << c.frames;
        EXPECT_EQ(clock.getBeatsPerMinute(), c.tempo) << c.frames;
    }
}

TEST(BeatClockTest, BeatsTooCloseKeepThePeriod) {
    BeatTimeInterpolator clock;
    clock.setSampleRate(44100);
    clock.beatAt(0);
    clock.beatAt(22050);
    clock.beatAt(22050);       // the same frame: the interval stays
    clock.beatAt(22050 + 40);  // under a millisecond: no period of 0
    EXPECT_EQ(clock.getBeatPeriod(), 500);
    EXPECT_EQ(clock.getBeatsPerMinute(), 1200);
    // A frame far past the last beat, with a kept interval of 500 ms, must still give a result
    // that is not negative.
    EXPECT_GE(clock.getBeatTime(INT_MAX), 0) << "no division by zero, no overflow";
    clock.setSampleRate(0);
    // Rates of 0 and −5 are ignored and the earlier 44100 stays.
    clock.setSampleRate(-5);
    EXPECT_EQ(clock.getSampleRate(), 44100);
}

TEST(BeatClockTest, LongRunsDoNotOverflow) {
    BeatTimeInterpolator clock;
    clock.setBeatTime(INT_MAX - 1, INT_MIN);
    // Decades after the last beat, far beyond a beat: the part stops at 1000.
    const int64_t expected = (static_cast<int64_t>(INT_MAX - 1) * 1000 + 1000) % (2000000LL * 1000);
    EXPECT_EQ(clock.getBeatTime(INT_MAX), expected);
    clock.beat();
    clock.beat();
    EXPECT_GE(clock.getBeatTime(0), INT_MIN);
    BeatTimeInterpolator counting;
    // One below kBeatCountWrap, so a single beat takes the count to the wrap.
    counting.setBeatTime(BeatTimeInterpolator::kBeatCountWrap - 1, 0);
    counting.beat();
    EXPECT_EQ(counting.getBeatTime(0), 0) << "the beat count wraps to 0";
}

}  // namespace
