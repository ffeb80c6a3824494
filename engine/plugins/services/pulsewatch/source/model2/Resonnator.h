#pragma once

#include "Filter.h"

// A comb resonator y[n] = g y[n - delay] + (1 - g) x[n] over a ring of its
// last delay outputs. The decision stage uses the same ring as an energy
// accumulator (shift, addEnergy, updateEnergy) and reads its peak.
class Resonnator : public Filter {
public:
    // g = 0.5^(0.5 delay / (x + delay)); delays below 1 are taken as 1.
    Resonnator(int delay, double x);

    double convolution() override;

    // Steps the write position back by one and clears that slot.
    void shift();
    void addEnergy(double value) { outputs[outPos] += value; }
    // Keeps the largest value of the ring and its slot.
    void updateEnergy();
    double getMaxEnergy() const { return maxEnergy * energyScale; }
    // Moves the write position back by d modulo the delay.
    void adjustDelay(int d);

    int getDelay() const { return na; }
    // The output i steps before the newest (0 = newest).
    double outputAgo(int i) const {
        int slot = outPos + i % na;
        if (slot >= na) slot -= na;
        return outputs[slot];
    }
    // Where the peak lies after the write position, modulo the delay.
    int getPhase() const;
    // The ring, newest value first, into out (delay values).
    void copyRing(double* out) const;

private:
    double g;
    double oneMinusG;
    double energyScale = 1.0;
    double maxEnergy = 0.0;
    int maxIndex = -1;
    bool peakOverwritten = false;
};
