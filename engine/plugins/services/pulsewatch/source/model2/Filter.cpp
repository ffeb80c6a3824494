/*
 * Designs second-order Butterworth sections and runs them sample by sample. Each init builds an
 * analog transfer function in s as Polynom pairs, the low-pass directly and the others by
 * substitution into the normalised prototype. load then applies the bilinear transform and
 * normalises into b and a, and setRings empties the history. processData stores each input in a
 * ring, convolution sums both rings against the coefficients, and the output enters its own ring.
 */
#include "Filter.h"

#include <cmath>

namespace {
// Pi as the single-precision constant the prewarping uses.
constexpr double kPi = 3.1415927410125732;

// At 11025 Hz and 300 Hz: tan(0.0855) = 0.0857, times 22050 gives about 1890 rad/s, so the digital
// cutoff lands at 300 Hz.
double prewarp(double rate, double frequency) { return 2.0 * rate * std::tan(kPi * frequency / rate); }

// The normalised second-order prototype 1 / (s^2 + sqrt(2) s + 1).
void prototype(Polynom& num, Polynom& den) {
    num = 1.0;
    const double d[3] = {1.0, std::sqrt(2.0), 1.0};
    den.init(2, d);
}
}  // namespace

int Filter::getMinimumButterworthOrder(double wp, double Ap, double ws, double As) {
    return static_cast<int>(std::floor(std::log10(std::sqrt(std::pow(10.0, 0.1 * As) - 1.0) /
                                                  std::sqrt(std::pow(10.0, 0.1 * Ap) - 1.0)) /
                                       std::log10(ws / wp))) +
           1;
}

void Filter::createAnalogButterworthFilter(double w, Polynom& num, Polynom& den) {
    num = w * w;
    const double d[3] = {w * w, std::sqrt(2.0) * w, 1.0};
    den.init(2, d);
}

void Filter::substitute(Polynom& num, Polynom& den, const Polynom& p, const Polynom& q) {
    const int n = den.getDegree();
    Polynom newNum, newDen;
    for (int i = 0; i <= n; ++i) {
        const Polynom term = p.power(i) * q.power(n - i);
        // Numerator coefficients above its degree are 0 and skipped; the denominator's degree sets
        // n, so both results share the factor q^n.
        if (i <= num.getDegree()) newNum += term * num[i];
        newDen += term * den[i];
    }
    num = newNum;
    den = newDen;
}

void Filter::initLowPass(double rate, double cutoff, int) {
    Polynom num, den;
    createAnalogButterworthFilter(prewarp(rate, cutoff), num, den);
    load(num, den, rate);
}

void Filter::initHighPass(double rate, double cutoff, int) {
    Polynom num, den;
    prototype(num, den);
    const double pc[1] = {prewarp(rate, cutoff)};
    const double qc[2] = {0.0, 1.0};
    substitute(num, den, Polynom(0, pc), Polynom(1, qc));  // s -> w / s
    load(num, den, rate);
}

void Filter::initBandPass(double rate, double low, double high, int) {
    const double w1 = prewarp(rate, low);
    const double w2 = prewarp(rate, high);
    Polynom num, den;
    prototype(num, den);
    const double pc[3] = {w1 * w2, 0.0, 1.0};
    const double qc[2] = {0.0, w2 - w1};
    // Substituting into the second-order prototype doubles the degree, so band-pass filters get
    // five b and four a coefficients.
    substitute(num, den, Polynom(2, pc), Polynom(1, qc));  // s -> (s^2 + w1 w2) / ((w2 - w1) s)
    load(num, den, rate);
}

void Filter::load(Polynom num, Polynom den, double rate) {
    // s = 2 rate (1 - z^-1) / (1 + z^-1), as polynomials in z^-1.
    const double k = 2.0 * rate;
    const double pc[2] = {k, -k};
    const double qc[2] = {1.0, 1.0};
    substitute(num, den, Polynom(1, pc), Polynom(1, qc));
    const int n = den.getDegree();
    // d0 is a0 in powers of z^-1; dividing by it makes a0 1, so a keeps only a1..an.
    const double d0 = den[0];
    b.assign(n + 1, 0.0);
    a.assign(n, 0.0);
    for (int i = 0; i <= n; ++i) b[i] = num[i] / d0;
    for (int i = 1; i <= n; ++i) a[i - 1] = den[i] / d0;
    setRings(n + 1, n);
}

void Filter::setRings(int inputCount, int outputCount) {
    nb = inputCount;
    na = outputCount;
    inputs.assign(nb > 0 ? nb : 1, 0.0);
    outputs.assign(na > 0 ? na : 1, 0.0);
    inPos = 0;
    outPos = 0;
}

double Filter::convolution() {
    double y = 0.0;
    for (int i = 0; i < nb; ++i) {
        int slot = inPos + i;
        if (slot >= nb) slot -= nb;
        // inputs[inPos] is the newest input, so b[i] pairs with x[n-i].
        y += b[i] * inputs[slot];
    }
    for (int j = 0; j < na; ++j) {
        int slot = outPos + j;
        if (slot >= na) slot -= na;
        // convolution runs before the new output is stored, so outputs[outPos] is y[n-1] and a[j]
        // pairs with y[n-1-j].
        y -= a[j] * outputs[slot];
    }
    return y;
}

double Filter::processData(double x) {
    if (nb > 0) {
        // Stepping back one slot keeps the newest value at inPos and older ones at rising offsets.
        inPos = inPos == 0 ? nb - 1 : inPos - 1;
        inputs[inPos] = x;
    }
    const double y = convolution();
    if (na > 0) {
        outPos = outPos == 0 ? na - 1 : outPos - 1;
        outputs[outPos] = y;
    }
    return y;
}
