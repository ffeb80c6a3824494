#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "beats.h"
#include "filter.h"
#include "filterbank.h"
#include "resonatorbank.h"
#include "rms.h"

// Told of every reported beat: frame is the number of frames of the block up to
// and including the one that completed the beat's sample, time the beat's time
// in seconds on the tracker's time scale.
typedef void (*BeatSink)(void* context, int frame, double time);

// Follows the beat of a stream of 16-bit interleaved stereo blocks: the first
// channel is decimated to at most 11,100 Hz, split into six bands whose
// envelope rises drive banks of comb resonators (periods 0.333 s to just under
// 1 s); the resonator with the most energy over the bands, or the one at half
// its period when its delay line holds two like beats, gives the phase of the
// beat, and predicted beat times with enough support are reported as the
// input passes them. Runs on the caller's thread; other threads may read the
// energies and the selected resonator while it runs.
class BeatTracker {
public:
    static constexpr int kBands = 6;
    // Upper bound of the resonators per band, so the energies the tracker hands
    // out keep one address for its whole life.
    static constexpr int kMaxResonators = 400;

    BeatTracker();
    ~BeatTracker();
    BeatTracker(const BeatTracker&) = delete;
    BeatTracker& operator=(const BeatTracker&) = delete;

    // False when busy, or for arguments it cannot work with (no positive rate,
    // an envelope rate that finds no usable divisor of the decimated rate, a
    // resonator count outside 1..kMaxResonators). Every state starts afresh.
    bool Init(int rate, int envelopeRate, int resonatorCount);
    // One block of frames; true when at least one beat was reported in it.
    // False before Init, after Close and for an empty block.
    bool Analyze(const short* samples, int frames, BeatSink sink = nullptr, void* context = nullptr);
    // Releases what Init built; safe at any time and twice.
    void Close();
    // Has the next Analyze clear the resonators and envelope followers.
    bool triggerReset();
    bool isBusy() const { return busy; }
    // Clears the resonators' states and the envelope followers' squares and values.
    void reset();
    // Any pointer may be null. The energies stay owned by the tracker, at one
    // address for its whole life.
    void getResonatorInfo(int* count, double** energiesOut, int* selected);

    static void setup_gammatone(filterbank& bank);
    void setup_reson(resonatorbank& bank, double* periodsOut);

    // For tests and the benchmark.
    int getRate() const { return rate; }
    int getEnvelopeRate() const { return envelopeRate; }
    int getDecimationShift() const { return decimationShift; }
    int getMaxDelay() const { return maxDelay; }
    double getTime() const { return time; }
    const beats& getPredictions() const { return predictions; }

private:
    void processSample(int sample, int frame, BeatSink sink, void* context, bool& reported);
    void tempoStep();
    int chooseResonator(int strongest);
    bool repeatsAtHalf(int l);
    // Sums the delay lines of resonator l over the bands into out (read
    // through delayLines); answers their length.
    int summedLine(int l, double* out);
    void release();

    bool busy = false;
    bool resetPending = false;
    int rate = 0;
    int envelopeRate = 0;
    int resonatorCount = 0;
    int decimationShift = 0;
    std::vector<double> periods;

    double minPeriod = 0.333;
    double maxPeriod = 1.0;
    double envelopeWindow = 0.2;
    double halfLife = 2.0;
    double bandScale = 0.167;
    double analysisInterval = 0.05;
    double warmUp = 1.0;

    double input = 0.0;
    rms envelopes[kBands];
    // N comb resonators per band, every band with the same coefficients.
    resonatorbank resonatorBanks;
    filterbank bandFilters;
    double previousEnvelope[kBands] = {};
    double envelopeChange[kBands] = {};
    // The last rises of each band, newest first, for the smoothing before the
    // resonators.
    double riseHistory[kBands][4] = {};
    // The delay lines of the selected resonator, per band, as read at the last
    // tempo step (kBands x D_max).
    std::vector<double> delayLines;

    // Samples since Init and their running time; the time is computed from the
    // count so that it neither drifts nor overflows on long runs.
    int64_t sampleCount = 0;
    double time = 0.0;
    double lastAnalysisTime = 0.0;
    double samplePeriod = 0.0;
    double nextBeatTime = 0.0;

    std::vector<double> bandEnergies;  // kBands x N
    double energies[kMaxResonators] = {};
    std::vector<double> phaseSum;
    std::vector<double> smoothed;
    std::vector<double> foldLine;  // D_max: the octave check's summed line
    std::atomic<int> selectedResonator{-1};
    int maxDelay = 0;
    int phaseLength = 0;
    beats predictions;
    filter* smoother = nullptr;

    // The first channel's frames of a decimated sample not complete at the end
    // of the last block.
    int64_t carrySum = 0;
    int carryCount = 0;
};
