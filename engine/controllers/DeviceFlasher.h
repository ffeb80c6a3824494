#pragma once

#include <vector>

#include "controllers/StoppableThread.h"

// Flashes the selected device outputs: counts the Trell-Net service's blink
// periods every 20 ms and selects the outputs again whenever a period ran out.
class DeviceFlasher : public StoppableThread {
public:
    static constexpr unsigned long PeriodMs = 20;

    explicit DeviceFlasher(const std::vector<int>& indexes);
    ~DeviceFlasher() override = default;

    void run() override;
    // Ends the loop and waits for the thread when it was started.
    void stop();

private:
    const std::vector<int> indexes;
};
