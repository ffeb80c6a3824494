#include "core/MilliSecClock.h"

int64_t MilliSecClock::milliseconds() {
    std::lock_guard<std::mutex> guard(mutex);
    accumulatedMicroseconds += timer.microSecSinceStart();
    // 64-bit all the way: a 32-bit millisecond count would wrap after 24 days.
    return accumulatedMicroseconds / 1000;
}

void MilliSecClock::reset() {
    std::lock_guard<std::mutex> guard(mutex);
    timer.microSecSinceStart();
    accumulatedMicroseconds = 0;
}
