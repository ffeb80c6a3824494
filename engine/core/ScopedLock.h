/*
 * Enters a Lock's synchronized block on construction and exits it once on destruction.
 */
#pragma once

#include "core/Lock.h"

class ScopedLock {
public:
    explicit ScopedLock(Lock* lock) : lock(lock) { lock->enterSynchronizedBlock(); }
    ~ScopedLock() { lock->exitSynchronizedBlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lock* lock;
};
