#pragma once

#include <pthread.h>

#include "core/Lock.h"

void* nativeThreadMainRoutine(void* thread);

// The base of every worker thread. Not started by its constructor; join() must
// be called before the object is destroyed.
class Thread {
public:
    Thread() = default;
    explicit Thread(int) {}
    virtual ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool start();
    void join();
    bool isStarted();

    virtual void run() = 0;

protected:
    Lock lock;

private:
    friend void* nativeThreadMainRoutine(void* thread);
    bool started = false;
    pthread_t handle{};
};
