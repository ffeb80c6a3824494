#pragma once

#include <cstdint>

// A microsecond stopwatch on the monotonic clock.
class SimpleTimer {
public:
    SimpleTimer();
    // Microseconds since the start point; now becomes the new start point.
    int64_t microSecSinceStart();
    // Microseconds since the start point, leaving it as it is.
    int64_t microSecSinceStartPeek() const;
    int64_t getStart() const { return start; }

    static int64_t nowMicroseconds();

private:
    int64_t start;
};
