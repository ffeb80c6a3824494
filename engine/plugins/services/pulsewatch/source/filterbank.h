#pragma once

#include <vector>

#include "filter.h"

// Filters of one order fed with the same input.
class filterbank {
public:
    // Creates count filters of the order; a[i] and b[i] are the order + 1
    // coefficients of filter i.
    void setup(int count, int order, const double* const* a, const double* const* b);
    void clear() { filters.clear(); }

    // Feeds x to every filter in order.
    filterbank& operator<<(double x);
    // Copies every output into out and clears the ready flags.
    filterbank& operator>>(double* out);
    // A new array of the outputs; the caller frees it with delete[].
    double* out();

    double out(int i) { return filters[i].out(); }
    bool ready(int i) const { return filters[i].ready(); }
    void reset(int i) { filters[i].reset(); }
    void reset();
    const double* get_stat(int i) { return filters[i].get_stat(); }
    void set_stat(int i, const double* values) { filters[i].set_stat(values); }

    int size() const { return static_cast<int>(filters.size()); }
    filter& operator[](int i) { return filters[i]; }

private:
    std::vector<filter> filters;
};
