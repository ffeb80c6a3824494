/*
 * Posts TrellNetDevicesChanged, then pauses one period, repeating until a stop request cuts the
 * pause short.
 */
#include "controllers/TrellNetDeviceProvider.h"

#include "core/EventBus.h"

TrellNetDeviceProvider::TrellNetDeviceProvider(unsigned long periodMs) : periodMs(periodMs) {}

void TrellNetDeviceProvider::run() {
    while (isRunning()) {
        T_StaticSingleton<EventBus>::Instance().postSignal(TrellNetDevicesChanged);
        if (!pause(periodMs)) break;
    }
}
