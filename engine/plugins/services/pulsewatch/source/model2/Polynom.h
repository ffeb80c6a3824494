#pragma once

#include <vector>

// A polynomial with real coefficients, lowest power first; the empty
// polynomial has degree -1. A plain value: copies are independent.
class Polynom {
public:
    Polynom() = default;
    Polynom(int degree, const double* coefficients);
    // The constant polynomial c (degree 0).
    static Polynom constant(double c);

    void init(int degree, const double* coefficients);
    int getDegree() const { return static_cast<int>(coefficients.size()) - 1; }
    bool empty() const { return coefficients.empty(); }
    // Coefficient of the power i; 0 outside the polynomial.
    double operator[](int i) const {
        return i >= 0 && i < static_cast<int>(coefficients.size()) ? coefficients[i] : 0.0;
    }
    double value(double x) const;

    Polynom operator+(const Polynom& other) const;
    Polynom operator-(const Polynom& other) const;
    Polynom operator*(const Polynom& other) const;
    Polynom operator*(double factor) const;
    Polynom& operator+=(const Polynom& other);
    Polynom& operator-=(const Polynom& other);
    Polynom& operator*=(const Polynom& other);
    Polynom& operator*=(double factor);
    // Becomes the constant c.
    Polynom& operator=(double c);

    // Raises the degree to n with zero coefficients (never lowers it).
    void expand(int n);
    // Drops the lowest coefficient, i.e. divides by the variable; degree 0 or
    // less becomes empty.
    void reduce();
    // p^n; p^0 is the constant 1.
    Polynom power(int n) const;

private:
    std::vector<double> coefficients;
};
