#pragma once

#include "core/Lock.h"
#include "core/Thread.h"

// Posts the processor load (CpuUsage) once per period for the status widget.
class CPUThread : public Thread, public Lock {
public:
    explicit CPUThread(unsigned long periodMs = 2000);
    ~CPUThread() override = default;

    void run() override;
    // Clears the running flag and joins: returns within one period.
    void stop();
    void setRunning(bool flag);
    bool isRunning();

private:
    bool running;
    const unsigned long periodMs;
};
