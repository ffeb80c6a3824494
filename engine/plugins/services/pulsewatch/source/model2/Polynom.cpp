/*
 * Implements the coefficient-vector arithmetic that builds the filters' transfer functions: sums
 * widen to the larger degree, products convolve the coefficient lists, and power repeats the
 * product.
 */
#include "Polynom.h"

#include <algorithm>

Polynom::Polynom(int degree, const double* values) { init(degree, values); }

Polynom Polynom::constant(double c) {
    Polynom p;
    p = c;
    return p;
}

void Polynom::init(int degree, const double* values) {
    // A negative degree or a null array gives the empty polynomial, of degree -1.
    if (degree < 0 || !values)
        coefficients.clear();
    else
        coefficients.assign(values, values + degree + 1);
}

double Polynom::value(double x) const {
    double sum = 0.0;
    // Horner's rule from the highest power; the empty polynomial evaluates to 0.
    for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c) sum = sum * x + *c;
    return sum;
}

Polynom& Polynom::operator+=(const Polynom& other) {
    // Widening first lets a lower-degree operand be added in place; the degree never shrinks, even
    // when leading terms cancel.
    expand(other.getDegree());
    for (int i = 0; i <= other.getDegree(); ++i) coefficients[i] += other.coefficients[i];
    return *this;
}

Polynom& Polynom::operator-=(const Polynom& other) {
    expand(other.getDegree());
    for (int i = 0; i <= other.getDegree(); ++i) coefficients[i] -= other.coefficients[i];
    return *this;
}

Polynom& Polynom::operator*=(const Polynom& other) {
    if (empty() || other.empty()) {
        coefficients.clear();
        return *this;
    }
    // Degrees add: (1 + s)(1 - s) has 2 + 2 - 1 = 3 coefficients, 1, 0 and -1.
    std::vector<double> product(coefficients.size() + other.coefficients.size() - 1, 0.0);
    for (size_t i = 0; i < coefficients.size(); ++i)
        for (size_t j = 0; j < other.coefficients.size(); ++j) product[i + j] += coefficients[i] * other.coefficients[j];
    coefficients.swap(product);
    return *this;
}

Polynom& Polynom::operator*=(double factor) {
    for (double& c : coefficients) c *= factor;
    return *this;
}

Polynom& Polynom::operator=(double c) {
    coefficients.assign(1, c);
    return *this;
}

Polynom Polynom::operator+(const Polynom& other) const { return Polynom(*this) += other; }
Polynom Polynom::operator-(const Polynom& other) const { return Polynom(*this) -= other; }
Polynom Polynom::operator*(const Polynom& other) const { return Polynom(*this) *= other; }
Polynom Polynom::operator*(double factor) const { return Polynom(*this) *= factor; }

void Polynom::expand(int n) {
    if (n > getDegree()) coefficients.resize(static_cast<size_t>(n) + 1, 0.0);
}

void Polynom::reduce() {
    if (getDegree() <= 0)
        coefficients.clear();
    else
        coefficients.erase(coefficients.begin());
}

Polynom Polynom::power(int n) const {
    Polynom result = constant(1.0);
    // An n of 0 or below answers the constant 1.
    for (int i = 0; i < n; ++i) result *= *this;
    return result;
}
