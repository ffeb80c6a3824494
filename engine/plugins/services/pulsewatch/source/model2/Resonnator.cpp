/*
 * Keeps one comb resonator's ring of recent outputs, written backwards: shift moves the write slot
 * down by one and clears it, so outputAgo(0) reads the slot last written. The same ring serves as
 * an energy accumulator, and updateEnergy tracks the largest value in it and that value's slot.
 * getPhase reports where that peak slot lies relative to the write position.
 */
#include "Resonnator.h"

#include <algorithm>
#include <cmath>

Resonnator::Resonnator(int delay, double x) {
    delay = std::max(delay, 1);
    g = std::pow(0.5, 0.5 * delay / (x + delay));
    oneMinusG = 1.0 - g;
    setRings(1, delay);
}

double Resonnator::convolution() {
    // outPos still holds y[n-1]; the oldest slot is y[n-delay].
    return g * outputAgo(na - 1) + oneMinusG * inputs[inPos];
}

void Resonnator::shift() {
    outPos = outPos == 0 ? na - 1 : outPos - 1;
    // Set when the slot about to be cleared held the peak, so the next updateEnergy must rescan
    // the whole ring.
    peakOverwritten = outPos == maxIndex;
    outputs[outPos] = 0.0;
}

void Resonnator::updateEnergy() {
    if (peakOverwritten || maxIndex < 0) {
        maxIndex = 0;
        for (int i = 1; i < na; ++i)
            if (outputs[i] > outputs[maxIndex]) maxIndex = i;
        maxEnergy = outputs[maxIndex];
        peakOverwritten = false;
    } else if (outputs[outPos] > maxEnergy) {
        maxEnergy = outputs[outPos];
        maxIndex = outPos;
    }
}

void Resonnator::adjustDelay(int d) {
    outPos = ((outPos - d) % na + na) % na;
}

int Resonnator::getPhase() const {
    if (maxIndex < 0) return 0;
    // Example: delay 4, outPos 1, maxIndex 0 gives (-1 % 4 + 4) % 4 = 3.
    return ((maxIndex - outPos) % na + na) % na;
}

void Resonnator::copyRing(double* out) const {
    for (int i = 0; i < na; ++i) out[i] = outputAgo(i);
}
