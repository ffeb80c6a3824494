#pragma once

#include "core/Condition.h"
#include "core/MutuallyExclusive.h"

// The recursive lock of every controller, command buffer and service wrapper.
class Lock {
public:
    Lock() : condition(mutex) {}
    virtual ~Lock() = default;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void enterSynchronizedBlock() { mutex.Acquire(); }
    void exitSynchronizedBlock() { mutex.Release(); }
    void wait() { condition.wait(); }
    void notify() { condition.notify(); }
    // A sleep of ms milliseconds; holds nothing while it sleeps.
    void wait(unsigned long ms) { condition.wait(ms); }

private:
    MutuallyExclusive mutex;
    Condition condition;
};
