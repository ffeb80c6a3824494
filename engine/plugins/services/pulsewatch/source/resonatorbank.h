#pragma once

#include <cstddef>
#include <vector>

// The comb resonators of every band: resonator l, y[n] = b0_l x[n] + g_l
// y[n - D_l], exists once per band with the same coefficients. D_l need not be
// a whole number of envelope samples: the fed-back value is read between the
// stored outputs by four-point Lagrange interpolation, so every resonator
// resonates at its own period rather than at the nearest whole delay (whole
// delays favour a multiple of the beat whose delay happens to fit).
//
// The bands' envelopes step together, so one input per band arrives at once:
// each resonator keeps one ring of its last outputs with the bands side by
// side in every slot, and a step touches a few slots of memory per resonator.
// Beside each ring the sum and sum of squares of its energy window (the
// oldest window_l values of its delay line) are kept up to date, so reading an
// energy costs the same whatever the delay.
class resonatorbank {
public:
    // delays: count values of at least 2 (smaller ones are raised to 2);
    // windows: at most the whole part of the delay; gains b0 and feedbacks g.
    void setup(int bands, int count, const double* delays, const int* windows, const double* gains,
               const double* feedbacks);
    void clear();

    // One input per band (bands values) to every resonator.
    void feed(const double* x);
    // Clears every ring, position and window sum.
    void reset();

    int size() const { return count; }
    // The whole part of the delay: the length of the delay line.
    int delay(int l) const { return resonators[l].whole; }
    // sqrt(sum of squares) - mean of the window of resonator l of a band.
    double windowEnergy(int band, int l) const;
    // The delay line: g times the resonator's last L outputs, oldest first,
    // L being the whole part of its delay.
    void delayLine(int band, int l, double* out) const;
    // Recomputes the window sums of n resonators exactly, going round all of
    // them in turn, so rounding cannot build up over long runs.
    void refreshWindows(int n);

private:
    static constexpr int kTaps = 4;

    // Two bands at a time, for the processor's paired double arithmetic.
    typedef double Pair __attribute__((vector_size(16)));

    // Lanes: double, or Pair when FixedBands is even.
    template <typename Lanes, int FixedBands>
    void feedBands(const double* x);

    struct Resonator {
        int whole;   // N: the delay is N + fraction
        int length;  // N + 2 outputs: the taps reach N + 2 back
        int window;
        double taps[kTaps];  // g times the weights of the outputs N - 1 .. N + 2 back
        double gain;
        double feedback;
        size_t offset;  // of its first slot in rings
    };
    // The slot holding the output d inputs back (1 <= d <= length), the
    // oldest being at position.
    static int slotBack(const Resonator& r, int position, int d) {
        const int slot = position + r.length - d;
        return slot >= r.length ? slot - r.length : slot;
    }
    const double* row(const Resonator& r, int slot) const {
        return &rings[r.offset + static_cast<size_t>(slot) * bands];
    }
    size_t cell(int band, int l) const { return static_cast<size_t>(l) * bands + band; }

    int bands = 0;
    int count = 0;
    std::vector<Resonator> resonators;
    std::vector<double> rings;
    std::vector<int> positions;   // count: the oldest output's slot
    std::vector<double> sums;     // count x bands
    std::vector<double> squares;  // count x bands
    int refreshCursor = 0;
};
