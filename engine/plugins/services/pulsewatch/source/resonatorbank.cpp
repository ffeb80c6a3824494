#include "resonatorbank.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The smallest delay whose interpolation taps all lie in the past.
constexpr double kMinDelay = 2.0;

template <typename Lanes>
Lanes load(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename Lanes>
void store(double* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

void resonatorbank::setup(int newBands, int newCount, const double* delays, const int* windows, const double* gains,
                          const double* feedbacks) {
    bands = std::max(newBands, 0);
    count = std::max(newCount, 0);
    resonators.assign(count, Resonator{});
    size_t offset = 0;
    for (int l = 0; l < count; ++l) {
        Resonator& r = resonators[l];
        const double d = std::max(delays[l], kMinDelay);
        r.whole = static_cast<int>(std::floor(d));
        r.length = r.whole + 2;
        r.window = std::clamp(windows[l], 1, r.whole);
        r.gain = gains[l];
        r.feedback = feedbacks[l];
        // Lagrange weights of the outputs N - 1, N, N + 1 and N + 2 back, read
        // at N + fraction: exact for a whole delay, and they keep the centre of
        // each echo at a multiple of the delay.
        const double t = 1.0 + (d - r.whole);
        const double weights[kTaps] = {-(t - 1.0) * (t - 2.0) * (t - 3.0) / 6.0, t * (t - 2.0) * (t - 3.0) / 2.0,
                                       -t * (t - 1.0) * (t - 3.0) / 2.0, t * (t - 1.0) * (t - 2.0) / 6.0};
        for (int k = 0; k < kTaps; ++k) r.taps[k] = r.feedback * weights[k];
        r.offset = offset;
        offset += static_cast<size_t>(r.length) * bands;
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
    // The tracker's six bands go through in pairs.
    if (bands == 6)
        feedBands<Pair, 6>(x);
    else
        feedBands<double, 0>(x);
}

template <typename Lanes, int FixedBands>
void resonatorbank::feedBands(const double* x) {
    constexpr int step = sizeof(Lanes) / sizeof(double);
    const int nb = FixedBands > 0 ? FixedBands : bands;
    for (int l = 0; l < count; ++l) {
        const Resonator& r = resonators[l];
        const int oldest = positions[l];
        const int next = oldest + 1 == r.length ? 0 : oldest + 1;
        positions[l] = next;
        // Read once: for all the compiler knows, the stores below could change
        // them.
        const double t0 = r.taps[0], t1 = r.taps[1], t2 = r.taps[2], t3 = r.taps[3];
        const double g = r.feedback, b0 = r.gain;
        // The oldest slot (N + 2 back) takes the new output once it is read.
        double* fresh = &rings[r.offset + static_cast<size_t>(oldest) * nb];
        const double* back2 = row(r, slotBack(r, oldest, r.whole + 1));
        const double* back1 = row(r, slotBack(r, oldest, r.whole));  // the line's first value
        const double* back0 = row(r, slotBack(r, oldest, r.whole - 1));
        double* sum = &sums[cell(0, l)];
        double* square = &squares[cell(0, l)];
        // The window (the oldest values of the line) loses its first value and
        // takes the one that moved into its last place: the new output when
        // it spans the whole line.
        const bool wholeLine = r.window == r.whole;
        int enteringSlot = next + 1 + r.window;
        if (enteringSlot >= r.length) enteringSlot -= r.length;
        const double* entering = row(r, enteringSlot);
        for (int j = 0; j < nb; j += step) {
            const Lanes line = load<Lanes>(back1 + j);
            const Lanes y = b0 * load<Lanes>(x + j) + t0 * load<Lanes>(back0 + j) + t1 * line +
                            t2 * load<Lanes>(back2 + j) + t3 * load<Lanes>(fresh + j);
            const Lanes leaving = g * line;
            const Lanes in = g * (wholeLine ? y : load<Lanes>(entering + j));
            store(fresh + j, y);
            store(sum + j, load<Lanes>(sum + j) + (in - leaving));
            store(square + j, load<Lanes>(square + j) + (in * in - leaving * leaving));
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
    int slot = slotBack(r, positions[l], r.whole);
    for (int k = 0; k < r.whole; ++k) {
        out[k] = r.feedback * row(r, slot)[band];
        if (++slot == r.length) slot = 0;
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
        int slot = slotBack(r, positions[l], r.whole);
        double sum = 0.0, sumSquares = 0.0;
        for (int k = 0; k < r.window; ++k) {
            const double s = r.feedback * row(r, slot)[band];
            sum += s;
            sumSquares += s * s;
            if (++slot == r.length) slot = 0;
        }
        sums[cell(band, l)] = sum;
        squares[cell(band, l)] = sumSquares;
    }
}
