#pragma once

#include <vector>

// A windowed root-mean-square envelope follower: every hop inputs it weighs
// the squares of the last length inputs, oldest first, and gives one value.
class rms {
public:
    // (Re)allocates and clears the buffers. windowType 1 is a rising half-Hann
    // window that weighs the newest inputs most; anything else is flat. Lengths
    // and hops below 1 are taken as 1.
    void set(int length, int hop, int windowType);

    rms& operator<<(double x) {
        if (squares.empty()) return *this;  // never set
        const double square = x * x;
        // Every square is kept twice, so the window is one run from the oldest.
        squares[position] = square;
        squares[position + length] = square;
        if (++position == length) position = 0;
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
    void compute();

    std::vector<double> squares;  // 2 x length
    std::vector<double> window;
    double value = 0.0;
    int readyFlag = 0;
    int windowType = 0;
    int length = 0;
    int hop = 1;
    int position = 0;
    int countdown = 1;
};
