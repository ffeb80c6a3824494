#pragma once

#include <memory>
#include <vector>

#include "Channel.h"
#include "Decision.h"

// The second beat-tracking model: the input is decimated, split into a low and
// a high band (second-order Butterworth), each band's envelope drives comb
// resonators for 40 to 160 beats per minute, and a decision stage sums them
// and reports a beat when the phase of the chosen resonator wraps.
class BeatTracker2 {
public:
    static constexpr int kBeatInfoSize = 320;

    BeatTracker2();
    ~BeatTracker2();
    BeatTracker2(const BeatTracker2&) = delete;
    BeatTracker2& operator=(const BeatTracker2&) = delete;

    // False (and nothing built) for a rate or block size of 0 or below.
    bool init(int rate, int blockSize, bool lowRate, bool noAdjust, int tempoHint);
    // Releases everything and restores the construction values; the running
    // flag stays as it is.
    void close();
    bool reset(int rate, int blockSize, bool lowRate, bool noAdjust, int tempoHint);
    bool triggerReset(int rate, int blockSize, bool lowRate);
    bool isRunning() const { return running; }

    // count interleaved stereo frames, taken in blocks of at most blockSize;
    // answers whether a beat fell in the last block. False before init.
    bool analyze(const short* frames, int count);
    // One block of blockSize signed 8-bit samples per channel, at the caller's
    // millisecond time; the buffers are only read. Answers 0, or the period in
    // ms (rounded) x 65536 + 1 for an accepted beat.
    int process(const char* left, const char* right, int timeMs);

    void getResonatorInfo(int* count, double** values, int* current);
    // channel < 0: the channel count. index -1: the resonator count; other
    // negative indices: the current resonator; -1 without a decision. Otherwise
    // copies the resonator's ring, newest value first, into energies (room for
    // its delay) and its delay into delay, and answers 0 (also for an index
    // beyond the resonators, copying nothing). A channel at or beyond the count
    // means the decision.
    int getResonatorInfo(int channel, int index, double* energies, int* delay);

    void addBeatInfo(double value, int index);
    void getBeatInfo(int* size, double** ring, int* index);

    int getChannelCount() const { return static_cast<int>(channels.size()); }
    Channel& getChannel(int i) { return *channels[i]; }
    Decision* getDecision() { return decision.get(); }
    int getDecimation() const { return decimation; }
    double getBeatPeriod() const { return beatPeriod; }

private:
    // Runs the decimated values of one block through the channels and the decision.
    bool runBlock(int length, double& period);
    void constructionValues();

    std::vector<double> beatInfo;
    int beatInfoIndex = 0;
    std::vector<std::unique_ptr<Channel>> channels;
    std::unique_ptr<Decision> decision;
    std::vector<double> input;
    std::vector<double> decimated;
    int blockSize = 0;
    int decimatedLength = 0;
    double rate = 44100.0;
    double cutoff = 300.0;
    int blockSizeAgain = 0;
    int decimation = 4;
    int lastProcessTime = 0;
    bool processedBefore = false;
    double lastBeatTime = 0.0;
    double beatPeriod = 500.0;
    double callInterval = 0.0;
    double blockDuration = 0.0;
    bool noAdjust = false;
    bool running = false;
    bool resetPending = false;
    int pendingRate = 0;
    int pendingBlockSize = 0;
    bool pendingLowRate = false;
};
