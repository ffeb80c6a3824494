/*
 * Runs an IIR filter of any order from a and b coefficients, one sample per call, using one of two
 * state layouts. setup copies the coefficients and records in sparse whether the nonzero taps are
 * fewer than the order. a[0] is never read, so the coefficients must already be normalised to it.
 */
#include "filter.h"

#include <algorithm>

void filter::setup(int newOrder, const double* newA, const double* newB) {
    order = std::max(newOrder, 0);
    length = order + 1;
    a.assign(newA, newA + length);
    b.assign(newB, newB + length);
    state.assign(length, 0.0);
    unrolled.assign(length, 0.0);
    nonZeroA.clear();
    nonZeroB.clear();
    for (int i = 0; i < length; ++i) {
        if (i > 0 && a[i] != 0.0) nonZeroA.push_back(i);
        if (b[i] != 0.0) nonZeroB.push_back(i);
    }
    // Worked case: order 6 with seven nonzero b taps and no nonzero a beyond a[0] gives 0 + 7 = 7,
    // which is not below 6, so the dense form is chosen.
    sparse = static_cast<int>(nonZeroA.size() + nonZeroB.size()) < order ? 1 : 0;
    output = 0.0;
    readyFlag = 0;
    position = 0;
}

void filter::inputSparse(double x) {
    double* s = state.data();
    const int p = position;
    // The slot behind position becomes the farthest one ahead after this step's advance, so it is
    // emptied before it starts gathering contributions again.
    s[p == 0 ? length - 1 : p - 1] = 0.0;
    for (int i : nonZeroB) {
        int slot = p + i;
        if (slot >= length) slot -= length;
        s[slot] += b[i] * x;
    }
    const double y = s[p];
    for (int i : nonZeroA) {
        int slot = p + i;
        if (slot >= length) slot -= length;
        s[slot] -= a[i] * y;
    }
    output = y;
    readyFlag = 1;
    position = p + 1 == length ? 0 : p + 1;
}

void filter::inputDense(double x) {
    if (b.empty()) return;  // never set up
    double* z = state.data();
    // Transposed direct form: z[i] holds the sum still owed to the output i + 1 samples later.
    const double y = b[0] * x + (order > 0 ? z[0] : 0.0);
    for (int i = 0; i + 1 < order; ++i) z[i] = z[i + 1] + b[i + 1] * x - a[i + 1] * y;
    if (order > 0) z[order - 1] = b[order] * x - a[order] * y;
    output = y;
    readyFlag = 1;
}

void filter::reset() {
    std::fill(state.begin(), state.end(), 0.0);
    output = 0.0;
    readyFlag = 0;
    position = 0;
}

const double* filter::get_stat() {
    for (int k = 0; k < length; ++k) unrolled[k] = stat(k);
    return unrolled.data();
}

void filter::set_stat(const double* values) {
    std::copy(values, values + length, state.begin());
    if (!sparse) output = values[order];
    position = 0;
}
