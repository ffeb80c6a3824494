/*
 * Reads CLOCK_MONOTONIC in microseconds; microSecSinceStart returns the time since the last lap
 * and moves the start to now.
 */
#include "Server/time/SimpleTimer.h"

#include <ctime>

int64_t SimpleTimer::now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

SimpleTimer::SimpleTimer() : start_(now()) {}

int64_t SimpleTimer::microSecSinceStart() {
    int64_t t = now();
    int64_t elapsed = t - start_;
    start_ = t;
    return elapsed;
}
