#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// The time source and the sleep of the engine threads and of the frame counter.
// The program uses the monotonic clock; tests put in a clock they step by hand.
class EngineClock {
public:
    virtual ~EngineClock() = default;

    virtual int64_t nowMicroseconds() = 0;
    // Sleeps ms milliseconds; returns early when cancelled reads true, which
    // the stopping side makes sure of by calling wake() after setting it.
    virtual void sleepMilliseconds(uint32_t ms, const std::atomic<bool>& cancelled) = 0;
    // Makes every sleeper look at its cancel flag again.
    virtual void wake() = 0;

    // The steady clock of the machine; one object may serve several engines.
    static std::shared_ptr<EngineClock> createMonotonic();
};
