#pragma once

#include "controllers/StoppableThread.h"

// The device polling thread: asks for a refresh of the device list at once and
// then once a period (TrellNetDevicesChanged), for as long as a project is open.
// The refresh itself runs on this thread, in the mapping controller.
class TrellNetDeviceProvider : public StoppableThread {
public:
    static constexpr unsigned long PeriodMs = 3000;

    explicit TrellNetDeviceProvider(unsigned long periodMs = PeriodMs);
    ~TrellNetDeviceProvider() override = default;

    void run() override;
    // Ends the loop without waiting; a pause in progress ends at once.
    void stop() { requestStop(); }

private:
    const unsigned long periodMs;
};
