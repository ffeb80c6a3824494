#pragma once

#include <condition_variable>
#include <mutex>

#include "core/Thread.h"

// A worker thread that loops with a pause between rounds and ends on request.
// A stop request wakes the pause at once, so joining after it never waits for
// a whole period. Pauses run on the monotonic clock.
class StoppableThread : public Thread {
public:
    StoppableThread() = default;
    ~StoppableThread() override = default;

    // Ends the loop after the round in progress; does not wait for it.
    void requestStop();
    bool isRunning();

protected:
    // Waits ms milliseconds, or less when a stop is requested meanwhile; true
    // while the thread is still meant to run.
    bool pause(unsigned long ms);

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool running = true;
};
