#pragma once

#include <vector>

#include "Polynom.h"

// A second-order Butterworth IIR filter (low-, band- or high-pass) designed
// from the analog prototype by the bilinear transform, run over rings of its
// past inputs and outputs.
class Filter {
public:
    Filter() = default;
    virtual ~Filter() = default;

    // The order argument is not used: the filters are built from the
    // second-order prototype.
    virtual void initLowPass(double rate, double cutoff, int order);
    virtual void initBandPass(double rate, double low, double high, int order);
    virtual void initHighPass(double rate, double cutoff, int order);
    // The output for the input just stored.
    virtual double convolution();

    double processData(double x);

    static int getMinimumButterworthOrder(double wp, double Ap, double ws, double As);
    // num = w^2, den = w^2 + sqrt(2) w s + s^2.
    static void createAnalogButterworthFilter(double w, Polynom& num, Polynom& den);
    // N(s)/D(s) with s replaced by p/q, multiplied through by q^n (n the degree of den).
    static void substitute(Polynom& num, Polynom& den, const Polynom& p, const Polynom& q);

    const std::vector<double>& getB() const { return b; }
    const std::vector<double>& getA() const { return a; }

protected:
    // Bilinear transform of the analog filter, normalised by the denominator's
    // constant term, which is then dropped.
    void load(Polynom num, Polynom den, double rate);
    // Rings of nb inputs and na outputs, empty.
    void setRings(int inputs, int outputs);

    std::vector<double> b;  // nb
    std::vector<double> a;  // na, without a0
    std::vector<double> inputs;
    std::vector<double> outputs;
    int nb = 0;
    int na = 0;
    int inPos = 0;
    int outPos = 0;
};
