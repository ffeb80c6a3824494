#pragma once

#include <cstddef>
#include <vector>

// The comb resonators of every band: resonator l, y[n] = b0_l x[n] + g_l
// y[n - L_l], exists once per band with the same coefficients. The bands'
// envelopes step together, so one input per band arrives at once: each
// resonator keeps one ring of its last L_l outputs with the bands side by side
// in every slot, and a step touches one slot of memory per resonator. Beside
// each ring the sum and sum of squares of its energy window (the oldest
// window_l values of g times the outputs) are kept up to date, so reading an
// energy costs the same whatever the delay.
class resonatorbank {
public:
    // delays and windows: count values each (windows at most the delay), gains
    // b0 and feedbacks g likewise.
    void setup(int bands, int count, const int* delays, const int* windows, const double* gains,
               const double* feedbacks);
    void clear();

    // One input per band (bands values) to every resonator.
    void feed(const double* x);
    // Clears every ring, position and window sum.
    void reset();

    int size() const { return count; }
    int delay(int l) const { return resonators[l].delay; }
    // sqrt(sum of squares) - mean of the window of resonator l of a band.
    double windowEnergy(int band, int l) const;
    // g times the resonator's last L outputs, oldest first (L values): the
    // delay line as the resonator will feed it back.
    void delayLine(int band, int l, double* out) const;
    // Recomputes the window sums of n resonators exactly, going round all of
    // them in turn, so rounding cannot build up over long runs.
    void refreshWindows(int n);

private:
    struct Resonator {
        int delay;
        int window;
        double gain;
        double feedback;
        size_t offset;  // of its first slot in rings
    };
    double& at(const Resonator& r, int band, int slot) { return rings[r.offset + static_cast<size_t>(slot) * bands + band]; }
    double at(const Resonator& r, int band, int slot) const {
        return rings[r.offset + static_cast<size_t>(slot) * bands + band];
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
