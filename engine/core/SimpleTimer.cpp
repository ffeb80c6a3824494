/*
 * Measures microseconds on the steady clock, which wall-clock changes do not move.
 */
#include "core/SimpleTimer.h"

#include <chrono>

int64_t SimpleTimer::nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SimpleTimer::SimpleTimer() : start(nowMicroseconds()) {}

// Starts the next interval at now, so successive readings split the time without overlap.
int64_t SimpleTimer::microSecSinceStart() {
    int64_t now = nowMicroseconds();
    int64_t elapsed = now - start;
    start = now;
    return elapsed;
}

// Reads the interval without ending it.
int64_t SimpleTimer::microSecSinceStartPeek() const { return nowMicroseconds() - start; }
