/*
 * Chooses the tempo to follow and times beats from the resonators that Channel::init builds.
 * getBeatDecision scores each resonator's peak against its neighbours, moves the followed index
 * under a confidence count, and reports a beat when the followed resonator's phase drops below its
 * last value.
 */
#include "Decision.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxConfidence = 500;
constexpr double kSameTempo = 5.0;  // beats per minute
constexpr int kNeighbours = 3;
}  // namespace

void Decision::init(double newRate, int tempoHint) {
    Channel::init(newRate);
    const int count = getResonatorCount();
    energies.assign(std::max(longestDelay, count), 0.0);
    differences.assign(std::max(longestDelay, count), 0.0);
    if (tempoHint >= 40 && tempoHint <= 160) {
        // A hint of 120 at 86.13 Hz gives floor(43.07) - 32 = 11; full confidence keeps the hint
        // longest.
        current = std::clamp(static_cast<int>(std::floor(envelopeRate * 60.0 / tempoHint)) - shortestDelay, 0,
                             std::max(count - 1, 0));
        confidence = kMaxConfidence;
    } else {
        current = count / 2;
        confidence = 20;
    }
    lastPhase = 1000;
}

bool Decision::getBeatDecision(double& period) {
    period = 0.0;
    const int count = getResonatorCount();
    if (count == 0) return false;
    for (int k = 0; k < count; ++k) energies[k] = resonators[k]->getMaxEnergy();
    std::fill(differences.begin(), differences.end(), 0.0);
    // Each inner resonator scores its summed squared gap to three neighbours on each side; the
    // first and last three keep 0 and are never chosen.
    for (int i = kNeighbours; i < count - kNeighbours; ++i) {
        double sum = 0.0;
        for (int m = i - kNeighbours; m <= i + kNeighbours; ++m) sum += (energies[i] - energies[m]) * (energies[i] - energies[m]);
        differences[i] = sum;
    }
    int best = -1;
    for (int i = 0; i < count; ++i)
        if (differences[i] > 0.0 && (best < 0 || differences[i] > differences[best])) best = i;
    if (best < 0) return false;

    int phaseFrom;
    // A best within 5 beats per minute of the followed one replaces it; otherwise confidence
    // drains by one per call before a switch.
    if (std::fabs(tempoOf(best) - tempoOf(current)) < kSameTempo) {
        current = best;
        confidence = std::min(confidence + 1, kMaxConfidence);
        phaseFrom = best;
    } else if (confidence > 0) {
        --confidence;
        phaseFrom = current;
    } else {
        current = best;
        confidence = 1;
        phaseFrom = current;
    }
    const int phase = resonators[phaseFrom]->getPhase();
    const bool beat = phase < lastPhase;
    lastPhase = phase;
    // Delay 43 at 86.13 Hz gives about 499.2 ms.
    period = resonators[current]->getDelay() * 1000.0 / envelopeRate;
    return beat;
}
