#pragma once

#include <memory>

#include "core/Lock.h"
#include "core/Thread.h"

class HardwareEventsServiceWrapper;

// Polls the hardware-events service every 100 ms, so that controller events are
// delivered (and posted) on this thread.
class HardwareEventsProcessor : public Thread {
public:
    explicit HardwareEventsProcessor(std::shared_ptr<HardwareEventsServiceWrapper> service);
    ~HardwareEventsProcessor() override = default;

    void run() override;
    // Clears the running flag and returns at once; the caller joins. The loop
    // ends within one period.
    void stop();
    bool isRunning();

    static constexpr unsigned long PeriodMs = 100;

private:
    bool running;
    Lock runningLock;
    std::shared_ptr<HardwareEventsServiceWrapper> service;
};
