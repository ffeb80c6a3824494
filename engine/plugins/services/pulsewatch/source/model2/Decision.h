#pragma once

#include <vector>

#include "Channel.h"

// The decision stage of the second model: its resonators accumulate the
// channels' resonator outputs; the period whose peak stands out most from its
// neighbours is followed with a confidence, and a beat falls when the phase of
// the followed resonator wraps.
class Decision : public Channel {
public:
    using Channel::init;
    virtual void init(double rate, int tempoHint);

    // Sets period to the followed resonator's period in ms (0 when no period
    // stands out) and answers whether a beat fell.
    bool getBeatDecision(double& period);

    int getCurrent() const { return current; }
    int getConfidence() const { return confidence; }
    double* getDifferences() { return differences.data(); }
    // Tempo in beats per minute of resonator i.
    double tempoOf(int i) const { return 60.0 * envelopeRate / (shortestDelay + i); }

private:
    std::vector<double> energies;
    std::vector<double> differences;
    int current = 0;
    int confidence = 0;
    int lastPhase = 1000;
};
