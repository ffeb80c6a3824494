#pragma once

#include <atomic>

#include "core/T_StaticSingleton.h"

// The process-wide source of the 64-bit ids of zones, sequences, layers, visuals
// and devices. Ids are drawn on the GUI thread and on the device polling thread,
// so the counter is atomic.
class IDGenerator : public T_StaticSingleton<IDGenerator> {
public:
    IDGenerator() : lastId(0) {}

    // The next id; the first one is 1.
    long long getNextId();
    // Raises the last id to the given one (ids restored from a file must not be
    // given out again); a smaller value changes nothing.
    void setLastId(long long id);
    long long getLastId() const;

private:
    std::atomic<long long> lastId;
};
