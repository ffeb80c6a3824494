/*
 * Declares a profiling counter that adds up the calls and milliseconds between begin() and end()
 * pairs, with printing helpers.
 */
#pragma once

#include <cstdio>

class MilliSecClock;

// Profiling record of one effect-kind plug-in.
class TimeCalculator {
public:
    explicit TimeCalculator(MilliSecClock* clock = nullptr) : clock(clock) {}

    void begin();
    void end();
    void dump(FILE* file, int tag) const;
    void dumpTime(FILE* file, int tag) const;

    int getCount() const { return count; }
    int getTotal() const { return total; }

private:
    int count = 0;
    int total = 0;
    // Holds the start time after begin() and that call's duration after end().
    int last = 0;
    MilliSecClock* clock;
};
