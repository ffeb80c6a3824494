#pragma once

#include <cstdint>
#include <memory>

#include "controllers/EngineClock.h"

// A microsecond stopwatch over an engine clock.
class EngineTimer {
public:
    explicit EngineTimer(const std::shared_ptr<EngineClock>& clock)
        : clock(clock), start(clock->nowMicroseconds()) {}

    // Microseconds since the start point; now becomes the new start point.
    int64_t microSecSinceStart() {
        int64_t now = clock->nowMicroseconds();
        int64_t elapsed = now - start;
        start = now;
        return elapsed;
    }
    int64_t microSecSinceStartPeek() const { return clock->nowMicroseconds() - start; }

private:
    std::shared_ptr<EngineClock> clock;
    int64_t start;
};
