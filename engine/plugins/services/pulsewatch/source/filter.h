#pragma once

#include <vector>

// One IIR filter, y[n] = sum b_i x[n-i] - sum_{i>=1} a_i y[n-i], kept as the
// partial sums of its coming outputs: each input adds its feed-forward terms
// and each output its feedback terms to the sums ahead. A filter whose
// coefficients are mostly zero (a comb) keeps them in a circular array and
// visits only the non-zero coefficients, so its cost does not grow with its
// delay; a dense one shifts a short array.
class filter {
public:
    // Copies order + 1 coefficients of each array (a[0] is taken as 1) and
    // clears the state. An order below 0 is taken as 0.
    void setup(int order, const double* a, const double* b);

    filter& operator<<(double x) {
        if (sparse)
            inputSparse(x);
        else
            inputDense(x);
        return *this;
    }
    // The last output; clears the ready flag.
    double out() {
        readyFlag = 0;
        return output;
    }
    filter& operator>>(double& y) {
        y = out();
        return *this;
    }
    bool ready() const { return readyFlag != 0; }
    // Clears the partial sums, the output, the ready flag and the position.
    void reset();

    // The partial sums from the current position: element k (k < order) is
    // the partial sum of the output k + 1 inputs ahead, element order the
    // latest output. For a comb of delay L elements 0..L-1 are g times its
    // last L outputs, oldest first. Valid until the next input.
    const double* get_stat();
    // Element k of get_stat without copying.
    double stat(int k) const {
        if (!sparse) return k < order ? state[k] : output;
        int slot = position + k;
        if (slot >= length) slot -= length;
        return state[slot];
    }
    // Loads order + 1 partial sums and sets the position to 0.
    void set_stat(const double* values);

    int getOrder() const { return order; }

private:
    void inputSparse(double x);
    void inputDense(double x);

    // Sparse: a circular array of order + 1 partial sums, the current output's
    // at position. Dense: the order partial sums ahead, nearest first.
    std::vector<double> state;
    double output = 0.0;
    int readyFlag = 0;
    int order = 0;
    int length = 1;  // order + 1
    std::vector<double> a, b;
    std::vector<double> unrolled;
    int sparse = 0;
    std::vector<int> nonZeroA, nonZeroB;  // indices; a's from 1
    int position = 0;
};
