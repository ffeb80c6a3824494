/*
 * Holds up to ten predicted beat times, each with a weight, in insertion order. add_est folds a
 * new estimate into one within 0.075 s or appends it, and when the list is full it first evicts
 * the lightest entry. It then drops estimates already passed, decays the rest and merges close
 * pairs. beat is called once per sample and hands out the first estimate falling inside that
 * sample's span, provided it is heavy enough and spaced from the last reported beat.
 */
#include "beats.h"

#include <cmath>

namespace {
constexpr double kMergeDistance = 0.075;
constexpr double kWeightDecay = 0.8;
constexpr double kReportThreshold = 0.95;
constexpr double kMinimumSpacing = 0.2;
}  // namespace

double beats::beat(double time, double dt) {
    for (int j = 0; j < count; ++j) {
        const double t = times[j];
        if (t > time && t < time + dt && weights[j] > kReportThreshold && t - last > kMinimumSpacing) {
            last = t;
            remove(j);
            return t;
        }
    }
    return 0.0;
}

void beats::add_est(double now, double estimate, double weight) {
    int found = -1;
    for (int j = 0; j < count && found < 0; ++j)
        if (std::fabs(times[j] - estimate) <= kMergeDistance) found = j;
    if (found >= 0) {
        // A merge moves the time to the midpoint and adds the weights, so repeated agreement is
        // what builds support.
        times[found] = (times[found] + estimate) / 2.0;
        weights[found] += weight;
    } else {
        if (count == kCapacity) {
            int weakest = 0;
            for (int j = 1; j < count; ++j)
                if (weights[j] < weights[weakest]) weakest = j;
            remove(weakest);
        }
        times[count] = estimate;
        weights[count] = weight;
        ++count;
    }
    for (int j = 0; j < count; ++j) {
        if (now > times[j]) {
            remove(j);  // the entry moving into j waits for the next pass
            continue;
        }
        // The decay runs on every call: a lone estimate of weight 1.0 falls to 0.8 here, under the
        // 0.95 threshold, until another estimate merges into it.
        weights[j] *= kWeightDecay;
        for (int k = j + 1; k < count; ++k) {
            if (std::fabs(times[j] - times[k]) < kMergeDistance) {
                times[j] = (times[j] + times[k]) / 2.0;
                weights[j] += weights[k];
                remove(k);  // the entry moving into k is compared in the next pass
            }
        }
    }
}

void beats::remove(int i) {
    if (i < 0 || i >= count) return;
    // Shifting the later entries down keeps insertion order, which beat relies on when it takes
    // the first qualifying entry.
    for (int k = i; k + 1 < count; ++k) {
        times[k] = times[k + 1];
        weights[k] = weights[k + 1];
    }
    --count;
}

void beats::clear() {
    count = 0;
    last = 0.0;
}
