#include "BeatTracker.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

constexpr int kBandOrder = 6;
// The decimated rate stays at or below this.
constexpr int kMaxDecimatedRate = 11100;
// An envelope rate more than this many times the one asked for means the
// decimated rate has no usable divisor near it (a prime rate, say): refused
// rather than building resonators hundreds of times longer.
constexpr int kMaxEnvelopeRateFactor = 2;
// The shortest resonator delay, in envelope samples, the phase and energy
// steps can work with.
constexpr int kMinDelay = 8;
// Resonator energy windows recomputed exactly at each tempo step.
constexpr int kWindowRefreshPerStep = 8;
// Each band's rises are smoothed over five envelope samples before the
// resonators: a sharp onset becomes a pulse a few samples wide, so neither
// where it falls between two envelope samples nor a resonator period a little
// off the beat decides which resonator gathers it. The pulse comes out
// kRiseLag samples late; the beat predictions take that off again.
const double kRiseSmoothing[5] = {1.0 / 9.0, 2.0 / 9.0, 3.0 / 9.0, 2.0 / 9.0, 1.0 / 9.0};
constexpr int kRiseLag = 2;
// A resonator whose summed delay line repeats itself after half its period
// (correlation at least this) holds two like beats per period: the beat is
// the half period. Backbeat patterns otherwise settle on half their tempo.
constexpr double kHalfPeriodLikeness = 0.6;
// Neighbouring resonators describe one tempo but date its beats a little
// apart, the one a shade too long late, the other early; eighth notes make
// the half period nearly as strong as the beat. So the resonator followed
// keeps its place against a neighbour within kNeighbourReach, and against its
// own half period while its delay line still tells its halves apart, until
// the other's energy exceeds its own by a third: the beats do not jump.
constexpr int kNeighbourReach = 2;
constexpr double kKeepShare = 0.75;

// Elliptic band filters (3 dB ripple, 40 dB stop band) at edges 0.00907,
// 0.01815, 0.0363, 0.0726 and 0.14515 of the decimated rate: a low-pass, four
// octave band-passes and a high-pass.
const double kBandB[BeatTracker::kBands][kBandOrder + 1] = {
    {0.00990524016968175, -0.05912365967437072, 0.1473495628899606, -0.19626228276180768, 0.1473495628899375,
     -0.05912365967435296, 0.00990524016967687},
    {0.00155409061550538, -0.00617086702848102, 0.00767952748271128, -2.487e-14, -0.00767952748267398,
     0.00617086702846681, -0.00155409061550305},
    {0.00309048524624289, -0.01200424387439458, 0.01473908030443027, 1.421e-14, -0.01473908030445337,
     0.01200424387440346, -0.00309048524624422},
    {0.00624171397133411, -0.02220581759673834, 0.02574918671862925, 2.487e-14, -0.02574918671867366,
     0.02220581759675433, -0.00624171397133688},
    {0.01368023689653453, -0.03423845696263417, 0.0292319797628533, 8.88e-15, -0.02923197976286929,
     0.03423845696264083, -0.01368023689653541},
    {0.195019828547372, -0.9002556250997265, 1.9536624720166818, -2.486809125971361, 1.9536624720166802,
     -0.9002556250997257, 0.19501982854737193},
};
const double kBandA[BeatTracker::kBands][kBandOrder + 1] = {
    {1.0, -5.961719595864323, 14.815419480018972, -19.644291281921458, 14.657566094446562, -5.835338061720156,
     0.9683633707028754},
    {1.0, -5.944456151404762, 14.745329783027392, -19.535985713154744, 14.580688279377888, -5.812455590761424,
     0.9668796620429352},
    {1.0, -5.845870076216929, 14.32439743551951, -18.83049106250051, 14.006208207094048, -5.589088182488429,
     0.934860542018286},
    {1.0, -5.524895494458161, 13.03776597848211, -16.8003814472057, 12.464434131917987, -5.049892491025127,
     0.8739949229910944},
    {1.0, -4.440660857580787, 9.247671705171495, -11.257887021067965, 8.452331388591421, -3.708268554558729,
     0.7640474625106745},
    {1.0, -2.1311093404379418, 3.3013290393885306, -2.689781519395261, 1.9247986066586917, -0.740146288545084,
     0.33902504476813555},
};

// Seven-tap smoothing of the phase step.
const double kSmootherB[7] = {0.08, 0.31, 0.77, 1.0, 0.77, 0.31, 0.08};
const double kSmootherA[7] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

// Silence lets the resonators and band filters decay towards denormal numbers,
// which cost a hundred times more to compute; Analyze flushes them to zero and
// gives the caller's thread its own setting back.
class FlushDenormals {
public:
#if defined(__SSE__)
    FlushDenormals() : saved(_mm_getcsr()) { _mm_setcsr(saved | 0x8040); }
    ~FlushDenormals() { _mm_setcsr(saved); }

private:
    unsigned saved;
#endif
};

int delayOf(int envelopeRate, double period) { return static_cast<int>(std::floor(envelopeRate * period + 0.001)); }

}  // namespace

BeatTracker::BeatTracker() {
    smoother = new filter();
    smoother->setup(kBandOrder, kSmootherA, kSmootherB);
}

BeatTracker::~BeatTracker() {
    release();
    delete smoother;
}

bool BeatTracker::Init(int inputRate, int askedEnvelopeRate, int count) {
    if (busy) return false;
    if (inputRate <= 0 || askedEnvelopeRate <= 0 || count <= 0 || count > kMaxResonators) return false;

    int shift = 0;
    int decimated = inputRate;
    while (decimated > kMaxDecimatedRate) {
        decimated >>= 1;
        ++shift;
    }
    if (decimated < askedEnvelopeRate) return false;

    // The envelope hop must be a whole number of samples.
    int envRate = askedEnvelopeRate;
    while (true) {
        const float quotient = static_cast<float>(decimated) / static_cast<float>(envRate);
        if (decimated - std::floor(quotient) * envRate <= 0.00001) break;
        ++envRate;
    }
    if (envRate > kMaxEnvelopeRateFactor * askedEnvelopeRate) return false;
    if (delayOf(envRate, minPeriod) < kMinDelay) return false;

    release();
    rate = decimated;
    envelopeRate = envRate;
    resonatorCount = count;
    decimationShift = shift;

    minPeriod = 0.333;
    maxPeriod = 1.0;
    envelopeWindow = 0.2;
    halfLife = 2.0;
    bandScale = 0.167;
    analysisInterval = 0.05;
    warmUp = 1.0;
    sampleCount = 0;
    time = 0.0;
    lastAnalysisTime = 0.0;
    nextBeatTime = 0.0;
    input = 0.0;
    carrySum = 0;
    carryCount = 0;
    resetPending = false;

    bandEnergies.assign(static_cast<size_t>(kBands) * count, 0.0);
    std::fill(std::begin(energies), std::end(energies), 0.0);
    periods.assign(count, 0.0);
    selectedResonator.store(-1, std::memory_order_relaxed);

    for (int j = 0; j < kBands; ++j) {
        previousEnvelope[j] = 0.0;
        envelopeChange[j] = 0.0;
        std::fill(std::begin(riseHistory[j]), std::end(riseHistory[j]), 0.0);
        envelopes[j].set(static_cast<int>(std::floor(envelopeWindow * rate / (j + 1))), rate / envelopeRate, 1);
    }
    setup_gammatone(bandFilters);
    setup_reson(resonatorBanks, periods.data());

    maxDelay = delayOf(envelopeRate, periods[count - 1]);
    for (int l = 0; l < count; ++l) maxDelay = std::max(maxDelay, resonatorBanks.delay(l));
    phaseLength = 0;
    phaseSum.assign(maxDelay, 0.0);
    smoothed.assign(maxDelay, 0.0);
    foldLine.assign(maxDelay, 0.0);
    delayLines.assign(static_cast<size_t>(kBands) * maxDelay, 0.0);

    // A new run owes nothing to the last one.
    predictions.clear();
    smoother->reset();

    samplePeriod = static_cast<double>(1.0f / static_cast<float>(rate));
    busy = true;
    return true;
}

void BeatTracker::setup_gammatone(filterbank& bank) {
    const double* a[kBands];
    const double* b[kBands];
    for (int j = 0; j < kBands; ++j) {
        a[j] = kBandA[j];
        b[j] = kBandB[j];
    }
    bank.setup(kBands, kBandOrder, a, b);
}

void BeatTracker::setup_reson(resonatorbank& bank, double* periodsOut) {
    const int n = resonatorCount;
    const double logMin = std::log(minPeriod);
    const double logMax = std::log(maxPeriod);
    for (int k = 0; k < n; ++k) periodsOut[k] = std::exp(logMin + k * (logMax - logMin) / n);

    // Comb k: y[n] = b0_k x[n] + g_k y[n - D_k], D_k = envelopeRate x T_k
    // exactly, fractions included. Its energy window is the oldest
    // trunc(envelopeRate x T_k) values of its delay line.
    std::vector<int> windows(n);
    std::vector<double> delays(n), gains(n), feedbacks(n);
    for (int k = 0; k < n; ++k) {
        const double g = std::exp(-std::log(2.0) * periodsOut[k] / halfLife);
        delays[k] = envelopeRate * periodsOut[k];
        windows[k] = std::max(static_cast<int>(delays[k]), 1);
        gains[k] = std::sqrt(1.0 - g * g);
        feedbacks[k] = g;
    }
    bank.setup(kBands, n, delays.data(), windows.data(), gains.data(), feedbacks.data());
}

bool BeatTracker::Analyze(const short* samples, int frames, BeatSink sink, void* context) {
    if (!busy || !samples || frames <= 0) return false;
    if (resetPending) {
        reset();
        resetPending = false;
    }
    FlushDenormals flush;
    bool reported = false;
    const int group = 1 << decimationShift;
    for (int i = 0; i < frames; ++i) {
        carrySum += samples[static_cast<size_t>(2) * i];
        if (++carryCount < group) continue;
        // Arithmetic shift: floor division of the sum by 2^s.
        const int sample = static_cast<int>(carrySum >> decimationShift);
        carrySum = 0;
        carryCount = 0;
        processSample(sample, i + 1, sink, context, reported);
    }
    return reported;
}

void BeatTracker::processSample(int sample, int frame, BeatSink sink, void* context, bool& reported) {
    input = sample;
    ++sampleCount;
    time = static_cast<double>(sampleCount) * samplePeriod;

    const double due = predictions.beat(time, samplePeriod);
    if (due != 0.0) {
        reported = true;
        if (sink) sink(context, frame, due);
    }

    bandFilters << input;
    // Every band's envelope has the same hop, so they all step at this sample or none does.
    bool stepped = false;
    double rises[kBands] = {};
    for (int j = 0; j < kBands; ++j) {
        envelopes[j] << bandFilters.out(j);
        if (!envelopes[j].ready()) continue;
        stepped = true;
        const double v = envelopes[j].out();
        const double d = v != 0.0 ? v - previousEnvelope[j] : 0.0;
        envelopeChange[j] = d;
        previousEnvelope[j] = v;
        const double rise = std::max(d, 0.0);
        double* history = riseHistory[j];
        double smoothedRise = kRiseSmoothing[0] * rise;
        for (int k = 0; k < 4; ++k) smoothedRise += kRiseSmoothing[k + 1] * history[k];
        history[3] = history[2];
        history[2] = history[1];
        history[1] = history[0];
        history[0] = rise;
        rises[j] = smoothedRise;
    }
    if (stepped) resonatorBanks.feed(rises);

    if (time > warmUp && time - lastAnalysisTime > analysisInterval) {
        lastAnalysisTime = time;
        tempoStep();
    }
}

int BeatTracker::summedLine(int l, double* out) {
    const int length = resonatorBanks.delay(l);
    std::fill(out, out + length, 0.0);
    for (int j = 0; j < kBands; ++j) {
        double* line = delayLines.data() + static_cast<size_t>(j) * maxDelay;
        resonatorBanks.delayLine(j, l, line);
        for (int i = 0; i < length; ++i) out[i] += line[i];
    }
    return length;
}

bool BeatTracker::repeatsAtHalf(int l) {
    double* line = foldLine.data();
    const int length = summedLine(l, line);
    double mean = 0.0;
    for (int i = 0; i < length; ++i) mean += line[i];
    mean /= length;
    const int half = length / 2;
    double together = 0.0, alone = 0.0;
    for (int i = 0; i < length; ++i) {
        const double a = line[i] - mean;
        const double b = line[i + half < length ? i + half : i + half - length] - mean;
        together += a * b;
        alone += a * a;
    }
    return alone > 0.0 && together >= kHalfPeriodLikeness * alone;
}

int BeatTracker::chooseResonator(int strongest) {
    const int n = resonatorCount;
    int chosen = strongest;
    // The periods are spaced evenly in their logarithm: the half period lies
    // this many resonators lower.
    const double perOctave = n * std::log(2.0) / (std::log(maxPeriod) - std::log(minPeriod));
    const int half = static_cast<int>(std::lround(strongest - perOctave));
    if (half >= 0 && repeatsAtHalf(strongest)) {
        chosen = half;
        for (int k = std::max(half - 1, 0); k <= std::min(half + 1, n - 1); ++k)
            if (energies[k] > energies[chosen]) chosen = k;
    }
    const int previous = selectedResonator.load(std::memory_order_relaxed);
    if (previous < 0 || previous >= n || previous == chosen || energies[previous] < kKeepShare * energies[chosen])
        return chosen;
    if (std::abs(previous - chosen) <= kNeighbourReach) return previous;
    const int twice = static_cast<int>(std::lround(chosen + perOctave));
    if (std::abs(previous - twice) <= 1 && !repeatsAtHalf(previous)) return previous;
    return chosen;
}

void BeatTracker::tempoStep() {
    const int n = resonatorCount;
    resonatorBanks.refreshWindows(kWindowRefreshPerStep);

    for (int l = 0; l < n; ++l) energies[l] = 0.0;
    for (int j = 0; j < kBands; ++j) {
        double* bandRow = bandEnergies.data() + static_cast<size_t>(j) * n;
        double largest = 0.0;
        for (int l = 0; l < n; ++l) {
            bandRow[l] = resonatorBanks.windowEnergy(j, l);
            largest = std::max(largest, bandRow[l]);
        }
        // A band no envelope rise reached (silence) adds nothing rather than 0/0.
        for (int l = 0; l < n; ++l) {
            bandRow[l] = largest > 0.0 ? bandRow[l] / largest : 0.0;
            energies[l] += bandRow[l];
        }
    }
    int strongest = -1;
    for (int l = 0; l < n; ++l) {
        energies[l] *= bandScale;
        if (energies[l] > 0.0 && (strongest < 0 || energies[l] > energies[strongest])) strongest = l;
    }
    const int selected = strongest < 0 ? -1 : chooseResonator(strongest);
    selectedResonator.store(selected, std::memory_order_relaxed);

    std::fill(phaseSum.begin(), phaseSum.end(), 0.0);
    if (selected < 0) return;

    const int m = selected;
    const int p = summedLine(m, phaseSum.data());
    phaseLength = p;
    if (p < 2) return;  // never: Init refuses delays that short

    // Centred smoothing: the delay line is one period, so it wraps round at
    // the end; the first values still see the end of the last step's feed.
    for (int index = 0; index < p + 4; ++index) {
        *smoother << phaseSum[index < p ? index : (index - p) % p];
        const double y = smoother->out();
        if (index >= 3 && index - 3 < p) smoothed[index - 3] = y;
    }
    std::copy(smoothed.begin(), smoothed.begin() + p, phaseSum.begin());

    int u = 0;
    for (int i = 1; i < p; ++i)
        if (phaseSum[i] > phaseSum[u]) u = i;
    if (u == 0) return;
    // Where the peak lies between envelope samples, from the parabola through
    // it and its neighbours: whole samples alone make beat intervals a
    // sample's length uneven, a percent at fast tempos.
    const double before = phaseSum[u - 1];
    const double after = phaseSum[u + 1 < p ? u + 1 : 0];
    const double curvature = before - 2.0 * phaseSum[u] + after;
    const double between = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
    const double ahead = u + between - kRiseLag;
    // A peak the smoothing has not yet let out is a beat already due.
    if (ahead <= 0.0) return;
    nextBeatTime = time + ahead / envelopeRate;
    predictions.add_est(time, nextBeatTime, energies[m]);
}

void BeatTracker::Close() {
    release();
    busy = false;
}

void BeatTracker::release() {
    resonatorBanks.clear();
    bandFilters.clear();
    periods.clear();
    bandEnergies.clear();
    phaseSum.clear();
    smoothed.clear();
    foldLine.clear();
    delayLines.clear();
    // The energies keep their address for readers on other threads.
    std::fill(std::begin(energies), std::end(energies), 0.0);
    selectedResonator.store(-1, std::memory_order_relaxed);
}

bool BeatTracker::triggerReset() {
    resetPending = true;
    return true;
}

void BeatTracker::reset() {
    resonatorBanks.reset();
    for (rms& envelope : envelopes) envelope.reset();
    for (auto& history : riseHistory) std::fill(std::begin(history), std::end(history), 0.0);
}

void BeatTracker::getResonatorInfo(int* count, double** energiesOut, int* selected) {
    if (count) *count = resonatorCount;
    if (energiesOut) *energiesOut = energies;
    if (selected) *selected = selectedResonator.load(std::memory_order_relaxed);
}
