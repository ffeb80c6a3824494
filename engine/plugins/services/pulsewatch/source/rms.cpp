#include "rms.h"

#include <algorithm>
#include <cmath>

void rms::set(int newLength, int newHop, int newWindowType) {
    length = std::max(newLength, 1);
    hop = std::max(newHop, 1);
    windowType = newWindowType;
    squares.assign(static_cast<size_t>(2) * length, 0.0);
    window.assign(length, 1.0);
    if (windowType == 1)
        for (int i = 0; i < length; ++i) window[i] = 0.5 - 0.5 * std::cos(i * 6.283185307 / (2.0 * length));
    value = 0.0;
    readyFlag = 0;
    position = 0;
    countdown = hop;
}

void rms::compute() {
    countdown = hop;
    // position holds the oldest square. Four running sums let the weighing of
    // a long window run several multiplications at a time.
    const double* w = window.data();
    const double* sq = squares.data() + position;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        s0 += w[i] * sq[i];
        s1 += w[i + 1] * sq[i + 1];
        s2 += w[i + 2] * sq[i + 2];
        s3 += w[i + 3] * sq[i + 3];
    }
    for (; i < length; ++i) s0 += w[i] * sq[i];
    const double sum = (s0 + s1) + (s2 + s3);
    value = std::sqrt(std::max(sum, 0.0) / length);
    readyFlag = 1;
}

void rms::reset() {
    std::fill(squares.begin(), squares.end(), 0.0);
    value = 0.0;
    readyFlag = 0;
}
