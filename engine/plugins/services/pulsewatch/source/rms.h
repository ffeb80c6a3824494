#pragma once

#include <algorithm>
#include <vector>

// A windowed root-mean-square envelope follower: every hop inputs it weighs
// the squares of the last length inputs, oldest first, and gives one value.
//
// The weighted sum is kept up to date as the window slides rather than
// recomputed at every hop: the rising half-Hann weight of the i-th oldest
// square is 0.5 - 0.5 cos(i theta), so the sum is half the plain sum less half
// the real part of sum q_i e^(j i theta), and sliding the window turns every
// term of that complex sum back by theta. Both sums are recounted exactly once
// a pass round the ring, so rounding cannot build up, and as soon as they fall
// far below their peak, so a loud passage leaves no rounding behind in the
// quiet one after it (nor in silence, which stays exactly 0).
class rms {
public:
    // (Re)allocates and clears the buffers. windowType 1 is a rising half-Hann
    // window that weighs the newest inputs most; anything else is flat. Lengths
    // and hops below 1 are taken as 1.
    void set(int length, int hop, int windowType);

    rms& operator<<(double x) {
        if (squares.empty()) return *this;  // never set
        const double square = x * x;
        const double leaving = squares[position];
        squares[position] = square;
        total += square - leaving;
        if (windowType == 1) {
            const double re = turnedRe - leaving;
            const double im = turnedIm;
            turnedRe = re * stepCos + im * stepSin + square * newestCos;
            turnedIm = im * stepCos - re * stepSin + square * newestSin;
        }
        if (++position == length) position = 0;
        peak = std::max(peak, total);
        if (position == 0 || total < kRecountShare * peak) recount();
        if (--countdown <= 0) compute();
        return *this;
    }
    bool ready() const { return readyFlag != 0; }
    // The last value; clears the ready flag.
    double out() {
        readyFlag = 0;
        return value;
    }
    rms& operator>>(double& y) {
        y = out();
        return *this;
    }
    // Clears the squares, the value and the ready flag.
    void reset();

private:
    // A sum this far below the peak since the last recount is recounted.
    static constexpr double kRecountShare = 1e-4;

    void compute();
    // The sums afresh from the ring.
    void recount();

    std::vector<double> squares;  // length, the oldest at position
    // cos and sin of i theta for the i-th oldest square (half-Hann only).
    std::vector<double> cosines, sines;
    double total = 0.0;     // the plain sum of the squares
    double peak = 0.0;      // the largest total since the last recount
    double turnedRe = 0.0;  // sum of q_i e^(j i theta)
    double turnedIm = 0.0;
    double stepCos = 1.0, stepSin = 0.0;      // e^(j theta)
    double newestCos = 1.0, newestSin = 0.0;  // e^(j (length - 1) theta)
    double value = 0.0;
    int readyFlag = 0;
    int windowType = 0;
    int length = 0;
    int hop = 1;
    int position = 0;
    int countdown = 1;
};
