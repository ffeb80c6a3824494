#pragma once

#include <cstdint>

// A microsecond lap timer on the monotonic clock, so that changes of the
// wall clock never stretch or shorten a measured interval.
class SimpleTimer {
public:
    SimpleTimer();

    // Microseconds since the start (or the previous call); restarts from now.
    int64_t microSecSinceStart();
    // The start point, microseconds on the monotonic clock.
    int64_t getStart() const { return start_; }

    static int64_t now();

private:
    int64_t start_;
};
