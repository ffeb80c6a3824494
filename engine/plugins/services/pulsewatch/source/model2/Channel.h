#pragma once

#include <memory>
#include <vector>

#include "Filter.h"
#include "Resonnator.h"

class BeatTracker2;

// One frequency band of the second model: band filter, envelope (10 Hz
// low-pass of the rectified band, averaged down to about 86 Hz) and one comb
// resonator per candidate period from 160 down to 40 beats per minute.
class Channel {
public:
    Channel() = default;
    virtual ~Channel() = default;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    virtual void init(double rate);
    void initLowPass(double rate, double cutoff, int order);
    void initBandPass(double rate, double low, double high, int order);
    void initHighPass(double rate, double cutoff, int order);

    // Runs n values through the band; answers the number of envelope values
    // produced, each of which went to every resonator.
    int processData(const double* values, int n);

    void setOwner(BeatTracker2* tracker) { owner = tracker; }
    int getResonatorCount() const { return static_cast<int>(resonators.size()); }
    Resonnator& getResonator(int i) { return *resonators[i]; }
    int getShortestDelay() const { return shortestDelay; }
    int getLongestDelay() const { return longestDelay; }
    double getEnvelopeRate() const { return envelopeRate; }
    int getDecimation() const { return static_cast<int>(decimation); }

protected:
    std::unique_ptr<Filter> band;
    std::unique_ptr<Filter> envelope;
    std::vector<std::unique_ptr<Resonnator>> resonators;
    int shortestDelay = 0;
    int longestDelay = 0;
    double rate = 44100.0;
    double decimation = 512.0;
    double envelopeRate = 86.1328125;
    double accumulated = 0.0;
    int accumulatedCount = 0;
    double previous = 0.0;
    BeatTracker2* owner = nullptr;
};
