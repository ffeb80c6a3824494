// The second beat-tracking model, through the library the plug-in is built from.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "TestAudio.h"
#include "model2/BeatTracker2.h"
#include "model2/Filter.h"
#include "model2/Polynom.h"

namespace {

// |H| of a designed filter at a frequency (fraction of the rate).
double gain(const Filter& f, double fraction) {
    // H(z) = Σ b[k]·z^−k / (1 + Σ a[k]·z^−k) evaluated on the unit circle, where z^−1 =
    // e^(−j2π·fraction) and a fraction of 0.5 is the Nyquist frequency.
    const std::complex<double> zInverse = std::polar(1.0, -2.0 * M_PI * fraction);
    std::complex<double> num = 0.0, den = 1.0, power = 1.0;
    for (double b : f.getB()) {
        num += b * power;
        power *= zInverse;
    }
    // The denominator starts at 1 and the first stored feedback coefficient multiplies z^−1, so
    // getA() is read as leaving out the leading 1.
    power = zInverse;
    for (double a : f.getA()) {
        den += a * power;
        power *= zInverse;
    }
    return std::abs(num / den);
}

TEST(Model2Test, ChannelsAndResonatorsFollowTheRate) {
    struct Case {
        int rate;
        bool lowRate;
        int channels;
        int decimation;
        int shortest;
        int longest;
        double envelopeRate;
    };
    // In every row the first factor is the rate divided by the decimation: 44100 / 4 = 11025,
    // 48000 / 4 = 12000 and 11025 / 4 = 2756.25.
    const Case cases[] = {
        {44100, false, 2, 4, 32, 129, 11025.0 / 128},
        {48000, false, 2, 4, 32, 129, 12000.0 / 139},
        {11025, true, 1, 4, 32, 129, 2756.25 / 32},
    };
    for (const Case& c : cases) {
        BeatTracker2 tracker;
        ASSERT_TRUE(tracker.init(c.rate, 1024, c.lowRate, false, 0)) << c.rate;
        EXPECT_EQ(tracker.getChannelCount(), c.channels) << c.rate;
        EXPECT_EQ(tracker.getDecimation(), c.decimation) << c.rate;
        Channel& low = tracker.getChannel(0);
        EXPECT_EQ(low.getShortestDelay(), c.shortest) << c.rate;
        EXPECT_EQ(low.getLongestDelay(), c.longest) << c.rate;
        // As many resonators as delays from the shortest to the longest inclusive: 129 − 32 + 1 =
        // 98.
        EXPECT_EQ(low.getResonatorCount(), c.longest - c.shortest + 1) << c.rate;
        EXPECT_NEAR(low.getEnvelopeRate(), c.envelopeRate, 1e-9) << c.rate;
        // A channel index of −1 asks for the number of channels.
        EXPECT_EQ(tracker.getResonatorInfo(-1, 0, nullptr, nullptr), c.channels) << c.rate;
    }
}

TEST(Model2Test, TempoHintChoosesTheStartingResonator) {
    struct Case {
        int hint;
        int current;
        int confidence;
    };
    // 44.1 kHz: envelope rate 86.13 Hz, shortest delay 32, 98 resonators.
    const Case cases[] = {{120, 43 - 32, 500}, {40, 129 - 32, 500}, {30, 49, 20}, {200, 49, 20}};
    for (const Case& c : cases) {
        BeatTracker2 tracker;
        ASSERT_TRUE(tracker.init(44100, 1024, false, false, c.hint));
        EXPECT_EQ(tracker.getDecision()->getCurrent(), c.current) << "hint " << c.hint;
        EXPECT_EQ(tracker.getDecision()->getConfidence(), c.confidence) << "hint " << c.hint;
    }
}

TEST(Model2Test, BeatInfoRing) {
    BeatTracker2 tracker;
    int size = 0, index = -1;
    double* ring = nullptr;
    // On a fresh tracker an index of −1 writes slot 1 and leaves the write index at 1.
    tracker.addBeatInfo(1.5, -1);
    tracker.getBeatInfo(&size, &ring, &index);
    EXPECT_EQ(size, 320);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ring[1], 1.5);
    tracker.addBeatInfo(2.5, 200);
    tracker.getBeatInfo(nullptr, nullptr, &index);
    EXPECT_EQ(index, 0) << "an explicit index resets the write index";
    EXPECT_EQ(ring[200], 2.5);
    // The write index was 0, so the next slot is 1.
    tracker.addBeatInfo(3.5, 320);  // beyond the ring: taken as the next slot
    tracker.getBeatInfo(nullptr, nullptr, &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ring[1], 3.5);
}

TEST(Model2Test, PolynomIsAPlainValue) {
    const double c[3] = {1.0, 2.0, 3.0};  // 1 + 2x + 3x^2
    // Degree 2 with coefficients lowest first.
    Polynom p(2, c);
    Polynom copy = p;
    copy *= 2.0;
    EXPECT_EQ(p[2], 3.0) << "a copy shares nothing";
    const double d[2] = {-1.0, 1.0};  // x - 1
    // (1 + 2x + 3x²)(x − 1) = −1 − x − x² + 3x³, the coefficients checked below.
    const Polynom product = p * Polynom(1, d);
    ASSERT_EQ(product.getDegree(), 3);
    EXPECT_EQ(product[0], -1.0);
    EXPECT_EQ(product[1], -1.0);
    EXPECT_EQ(product[2], -1.0);
    EXPECT_EQ(product[3], 3.0);
    // p − p leaves zero coefficients, so adding x − 1 gives an x coefficient of 1.
    EXPECT_EQ((p - p + Polynom(1, d))[1], 1.0);
    Polynom q = p;
    q.expand(4);
    EXPECT_EQ(q.getDegree(), 4);
    EXPECT_EQ(q[4], 0.0);
    // The expected results fit reduce dropping the constant term and moving the rest down: 1 + 2x
    // + 3x² gives q[0] = 2, and the constant 5 leaves an empty polynomial.
    q.reduce();
    EXPECT_EQ(q[0], 2.0);
    Polynom constant;
    constant = 5.0;
    constant.reduce();
    EXPECT_TRUE(constant.empty());
    // A product with an empty polynomial is empty.
    EXPECT_TRUE((Polynom() * p).empty());
}

TEST(Model2Test, ButterworthDesigns) {
    const double rate = 11025.0;
    Filter low, high, band;
    low.initLowPass(rate, 300.0, 2);
    high.initHighPass(rate, 300.0, 2);
    band.initBandPass(rate, 300.0, 600.0, 2);
    EXPECT_NEAR(gain(low, 0.0), 1.0, 1e-9);
    // A Butterworth response is 1/√2, about −3 dB, at the cutoff; at 0.5 of the rate, the Nyquist
    // frequency, the low-pass is near zero.
    EXPECT_NEAR(gain(low, 300.0 / rate), std::sqrt(0.5), 1e-3) << "3 dB at the cutoff";
    EXPECT_LT(gain(low, 0.5), 1e-6);
    EXPECT_LT(gain(high, 0.0), 1e-9);
    EXPECT_NEAR(gain(high, 0.5), 1.0, 1e-9);
    EXPECT_LT(gain(band, 0.0), 1e-9);
    // The band-pass peaks near the geometric centre √(300 · 600) ≈ 424 Hz.
    EXPECT_NEAR(gain(band, std::sqrt(300.0 * 600.0) / rate), 1.0, 1e-2);
    // A second-order band-pass design gives 5 numerator coefficients, a fourth-order polynomial.
    EXPECT_EQ(band.getB().size(), 5u);
    EXPECT_EQ(Filter::getMinimumButterworthOrder(1.0, 3.0, 2.0, 40.0), 7);
}

TEST(Model2Test, LongInputRunsInBlocksAndLeavesTheCallersBuffers) {
    const TestAudio audio = synthesise(44100, {{Sound::Clicks, 120, 6.0}});
    BeatTracker2 once, blocks;
    ASSERT_TRUE(once.init(44100, 1024, false, false, 0));
    ASSERT_TRUE(blocks.init(44100, 1024, false, false, 0));
    // 200 blocks of 1024 frames, 204800 frames in one call, so the single call covers the same
    // audio as the loop.
    const int frames = 1024 * 200;
    ASSERT_LE(frames, audio.frameCount());
    once.analyze(audio.at(0), frames);
    for (int first = 0; first < frames; first += 1024) blocks.analyze(audio.at(first), 1024);
    EXPECT_EQ(once.getBeatPeriod(), blocks.getBeatPeriod());
    EXPECT_EQ(once.getDecision()->getCurrent(), blocks.getDecision()->getCurrent());

    // The right buffer is filled with 5 and the left with 0, so any write by process shows against
    // the saved copies; only 1000 of the 1024 frames are passed.
    std::vector<char> left(1024, 0), right(1024, 5);
    const std::vector<char> leftBefore = left, rightBefore = right;
    once.process(left.data(), right.data(), 1000);
    EXPECT_EQ(left, leftBefore);
    EXPECT_EQ(right, rightBefore);
}

TEST(Model2Test, FollowsClean120BpmClicks) {
    const TestAudio audio = synthesise(44100, {{Sound::Clicks, 120, 20.0}});
    BeatTracker2 tracker;
    ASSERT_TRUE(tracker.init(44100, 1024, false, false, 0));
    int beats = 0;
    for (int first = 0; first + 1024 <= audio.frameCount(); first += 1024)
        if (tracker.analyze(audio.at(first), 1024) && first > 10 * 44100) ++beats;
    // A period of 500 ms, within 3 %.
    EXPECT_NEAR(tracker.getBeatPeriod(), 500.0, 500.0 * 0.03);
    EXPECT_NEAR(beats, 20, 2) << "beats in the last ten seconds";
}

TEST(Model2Test, ResonatorInfo) {
    BeatTracker2 tracker;
    // −1 before init.
    EXPECT_EQ(tracker.getResonatorInfo(0, -1, nullptr, nullptr), -1) << "no decision before init";
    ASSERT_TRUE(tracker.init(44100, 1024, false, false, 120));
    // Channel 0 with index −1 gives the resonator count, 98 at 44.1 kHz.
    EXPECT_EQ(tracker.getResonatorInfo(0, -1, nullptr, nullptr), 98);
    // Index −2 gives the current resonator, 11 for a hint of 120.
    EXPECT_EQ(tracker.getResonatorInfo(5, -2, nullptr, nullptr), 11) << "the current resonator";
    // Index 98, one past the last resonator, gives 0.
    EXPECT_EQ(tracker.getResonatorInfo(0, 98, nullptr, nullptr), 0);
    std::vector<double> ring(200, -1.0);
    int delay = 0;
    // Resonator 3 of channel 1 has delay 32 + 3 = 35, so 35 values are written and ring[35] keeps
    // its −1 marker; no audio was analysed, so the values are 0.0.
    EXPECT_EQ(tracker.getResonatorInfo(1, 3, ring.data(), &delay), 0);
    EXPECT_EQ(delay, 35);
    EXPECT_EQ(ring[34], 0.0);
    EXPECT_EQ(ring[35], -1.0) << "wrote past the delay";
    int count = 0, current = 0;
    double* differences = nullptr;
    tracker.getResonatorInfo(&count, &differences, &current);
    EXPECT_EQ(count, 98);
    EXPECT_NE(differences, nullptr);
    EXPECT_EQ(current, 11);
    tracker.close();
    EXPECT_TRUE(tracker.isRunning()) << "close keeps the running flag";
    // After close, analyze returns false, here with a null input.
    EXPECT_FALSE(tracker.analyze(nullptr, 10));
}

}  // namespace
