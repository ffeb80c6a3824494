/*
 * Turns one band of samples into onset strength for a bank of comb resonators. Each initX builds
 * the band filter and then calls init, which derives the envelope decimation and the delay range
 * from the rate and builds one resonator per whole delay. processData filters, rectifies and
 * smooths each value, averages groups of decimation values into one envelope value, possibly
 * across calls, and passes that value's rise to every resonator.
 */
#include "Channel.h"

#include <algorithm>
#include <cmath>

#include "BeatTracker2.h"

namespace {
constexpr double kEnvelopeRate = 86.1328125;
constexpr double kEnvelopeCutoff = 10.0;
constexpr double kFastestTempo = 160.0;
constexpr double kSlowestTempo = 40.0;
}  // namespace

void Channel::init(double newRate) {
    rate = newRate;
    // At 11025 Hz this is 128, giving an envelope rate of exactly 86.1328125 Hz.
    decimation = std::max(1.0, std::floor(rate / kEnvelopeRate + 0.5));
    envelopeRate = rate / decimation;
    envelope = std::make_unique<Filter>();
    envelope->initLowPass(rate, kEnvelopeCutoff, 2);
    // At that rate 60 * 86.13 / 160 = 32.3 and 60 * 86.13 / 40 = 129.2, so delays 32 to 129 give
    // 98 resonators.
    shortestDelay = std::max(1, static_cast<int>(std::floor(60.0 * envelopeRate / kFastestTempo)));
    longestDelay = std::max(shortestDelay, static_cast<int>(std::floor(60.0 * envelopeRate / kSlowestTempo)));
    resonators.clear();
    for (int delay = shortestDelay; delay <= longestDelay; ++delay)
        resonators.push_back(std::make_unique<Resonnator>(delay, 2.0 * envelopeRate));
    accumulated = 0.0;
    accumulatedCount = 0;
    previous = 0.0;
}

void Channel::initLowPass(double newRate, double cutoff, int order) {
    band = std::make_unique<Filter>();
    band->initLowPass(newRate, cutoff, order);
    init(newRate);
}

void Channel::initBandPass(double newRate, double low, double high, int order) {
    band = std::make_unique<Filter>();
    band->initBandPass(newRate, low, high, order);
    init(newRate);
}

void Channel::initHighPass(double newRate, double cutoff, int order) {
    band = std::make_unique<Filter>();
    band->initHighPass(newRate, cutoff, order);
    init(newRate);
}

int Channel::processData(const double* values, int n) {
    if (!envelope) return 0;
    int produced = 0;
    const int group = static_cast<int>(decimation);
    for (int i = 0; i < n; ++i) {
        const double v = band ? band->processData(values[i]) : values[i];
        // The envelope low-pass runs at the channel's input rate, before the averaging.
        accumulated += envelope->processData(std::fabs(v));
        // An envelope value spans blocks when a block is not a whole number of them.
        if (++accumulatedCount < group) continue;
        const double value = accumulated / group;
        accumulated = 0.0;
        accumulatedCount = 0;
        if (owner) owner->addBeatInfo(value, -1);
        const double rise = std::max(0.0, value - previous);
        for (auto& resonator : resonators) resonator->processData(rise);
        previous = value;
        ++produced;
    }
    return produced;
}
