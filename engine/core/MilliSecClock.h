#pragma once

#include <cstdint>
#include <mutex>

#include "core/SimpleTimer.h"

// The plug-in host's clock: milliseconds since the registry was created. It is
// read from any thread, so each reading adds its interval under a lock.
class MilliSecClock {
public:
    MilliSecClock() = default;
    int64_t milliseconds();
    void reset();

private:
    std::mutex mutex;
    SimpleTimer timer;
    int64_t accumulatedMicroseconds = 0;
};
