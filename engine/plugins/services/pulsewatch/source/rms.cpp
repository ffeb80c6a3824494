/*
 * Sets up the rms follower's ring of squares and, for window type 1, its per-slot cos and sin
 * tables and rotation step. recount rebuilds the running sums from the ring. compute turns them
 * into the published value and restarts the hop countdown.
 */
#include "rms.h"

#include <algorithm>
#include <cmath>

void rms::set(int newLength, int newHop, int newWindowType) {
    length = std::max(newLength, 1);
    hop = std::max(newHop, 1);
    windowType = newWindowType;
    squares.assign(length, 0.0);
    cosines.clear();
    sines.clear();
    if (windowType == 1) {
        // 6.283185307 / (2 length) is pi over length, so the angles of the length slots run from 0
        // to just under pi.
        const double theta = 6.283185307 / (2.0 * length);
        cosines.resize(length);
        sines.resize(length);
        for (int i = 0; i < length; ++i) {
            cosines[i] = std::cos(i * theta);
            sines[i] = std::sin(i * theta);
        }
        stepCos = std::cos(theta);
        stepSin = std::sin(theta);
        // The newest square always takes the last index, length - 1.
        newestCos = cosines[length - 1];
        newestSin = sines[length - 1];
    }
    total = turnedRe = turnedIm = peak = 0.0;
    value = 0.0;
    readyFlag = 0;
    position = 0;
    countdown = hop;
}

void rms::recount() {
    // The i-th oldest square lies i places after position, round the ring.
    double plain = 0.0, re = 0.0, im = 0.0;
    for (int i = 0, slot = position; i < length; ++i) {
        const double q = squares[slot];
        plain += q;
        if (windowType == 1) {
            re += q * cosines[i];
            im += q * sines[i];
        }
        if (++slot == length) slot = 0;
    }
    total = plain;
    turnedRe = re;
    turnedIm = im;
    // The peak restarts at the fresh total, so the recount test measures how far the sum falls
    // from this point on.
    peak = plain;
}

void rms::compute() {
    countdown = hop;
    // The half-Hann weighting of the i-th square, 0.5 - 0.5 cos(i theta), summed over the ring
    // gives 0.5 total - 0.5 turnedRe.
    const double weighted = windowType == 1 ? 0.5 * total - 0.5 * turnedRe : total;
    // Rounding can leave the kept sums slightly negative, so they are floored at 0 before the
    // square root.
    value = std::sqrt(std::max(weighted, 0.0) / length);
    readyFlag = 1;
}

void rms::reset() {
    std::fill(squares.begin(), squares.end(), 0.0);
    total = turnedRe = turnedIm = peak = 0.0;
    value = 0.0;
    readyFlag = 0;
}
