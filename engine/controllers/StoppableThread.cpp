#include "controllers/StoppableThread.h"

#include <chrono>

void StoppableThread::requestStop() {
    {
        std::lock_guard<std::mutex> guard(mutex);
        running = false;
    }
    wake.notify_all();
}

bool StoppableThread::isRunning() {
    std::lock_guard<std::mutex> guard(mutex);
    return running;
}

bool StoppableThread::pause(unsigned long ms) {
    std::unique_lock<std::mutex> guard(mutex);
    // wait_for measures on the steady clock: a change of the wall clock neither
    // stretches nor cuts the pause.
    wake.wait_for(guard, std::chrono::milliseconds(ms), [this] { return !running; });
    return running;
}
