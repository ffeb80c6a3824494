#include "resonatorbank.h"

#include <algorithm>
#include <cmath>

void resonatorbank::setup(int newBands, int newCount, const int* delays, const int* windows, const double* gains,
                          const double* feedbacks) {
    bands = std::max(newBands, 0);
    count = std::max(newCount, 0);
    resonators.assign(count, Resonator{});
    size_t offset = 0;
    for (int l = 0; l < count; ++l) {
        Resonator& r = resonators[l];
        r.delay = std::max(delays[l], 1);
        r.window = std::clamp(windows[l], 1, r.delay);
        r.gain = gains[l];
        r.feedback = feedbacks[l];
        r.offset = offset;
        offset += static_cast<size_t>(r.delay) * bands;
    }
    rings.assign(offset, 0.0);
    positions.assign(count, 0);
    sums.assign(static_cast<size_t>(count) * bands, 0.0);
    squares.assign(sums.size(), 0.0);
    refreshCursor = 0;
}

void resonatorbank::clear() {
    bands = count = 0;
    resonators.clear();
    rings.clear();
    positions.clear();
    sums.clear();
    squares.clear();
}

void resonatorbank::feed(const double* x) {
    for (int l = 0; l < count; ++l) {
        const Resonator& r = resonators[l];
        const int slot = positions[l];
        const int next = slot + 1 == r.delay ? 0 : slot + 1;
        positions[l] = next;
        // The oldest output is the one fed back now, and its slot takes the new one.
        double* ring = &rings[r.offset + static_cast<size_t>(slot) * bands];
        // The window (the oldest values) loses its first and takes the one that
        // moved into its last place: the newest when it spans the whole line.
        int enteringSlot = next + r.window - 1;
        if (enteringSlot >= r.delay) enteringSlot -= r.delay;
        const double* entering = &rings[r.offset + static_cast<size_t>(enteringSlot) * bands];
        double* sum = &sums[cell(0, l)];
        double* square = &squares[cell(0, l)];
        for (int j = 0; j < bands; ++j) {
            const double leaving = r.feedback * ring[j];
            ring[j] = r.gain * x[j] + leaving;
            const double in = r.feedback * entering[j];
            sum[j] += in - leaving;
            square[j] += in * in - leaving * leaving;
        }
    }
}

void resonatorbank::reset() {
    std::fill(rings.begin(), rings.end(), 0.0);
    std::fill(positions.begin(), positions.end(), 0);
    std::fill(sums.begin(), sums.end(), 0.0);
    std::fill(squares.begin(), squares.end(), 0.0);
}

double resonatorbank::windowEnergy(int band, int l) const {
    const size_t c = cell(band, l);
    return std::sqrt(std::max(squares[c], 0.0)) - std::max(sums[c], 0.0) / resonators[l].window;
}

void resonatorbank::delayLine(int band, int l, double* out) const {
    const Resonator& r = resonators[l];
    int slot = positions[l];
    for (int k = 0; k < r.delay; ++k) {
        out[k] = r.feedback * at(r, band, slot);
        if (++slot == r.delay) slot = 0;
    }
}

void resonatorbank::refreshWindows(int n) {
    const int total = count * bands;
    for (int i = 0; i < n && i < total; ++i) {
        const int index = refreshCursor;
        refreshCursor = refreshCursor + 1 == total ? 0 : refreshCursor + 1;
        const int l = index / bands;
        const int band = index % bands;
        const Resonator& r = resonators[l];
        int slot = positions[l];
        double sum = 0.0, sumSquares = 0.0;
        for (int k = 0; k < r.window; ++k) {
            const double s = r.feedback * at(r, band, slot);
            sum += s;
            sumSquares += s * s;
            if (++slot == r.delay) slot = 0;
        }
        sums[cell(band, l)] = sum;
        squares[cell(band, l)] = sumSquares;
    }
}
