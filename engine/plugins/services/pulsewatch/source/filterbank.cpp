/*
 * Fans one input sample out to a vector of filter objects and gathers their outputs, either into a
 * caller's array or into a new one.
 */
#include "filterbank.h"

void filterbank::setup(int count, int order, const double* const* a, const double* const* b) {
    // A negative count leaves the bank empty, so the loop reads no coefficient arrays.
    filters.assign(count > 0 ? count : 0, filter());
    for (int i = 0; i < size(); ++i) filters[i].setup(order, a[i], b[i]);
}

filterbank& filterbank::operator<<(double x) {
    for (filter& f : filters) f << x;
    return *this;
}

filterbank& filterbank::operator>>(double* out) {
    for (int i = 0; i < size(); ++i) out[i] = filters[i].out();
    return *this;
}

double* filterbank::out() {
    double* values = new double[filters.size()];
    *this >> values;
    return values;
}

void filterbank::reset() {
    for (filter& f : filters) f.reset();
}
