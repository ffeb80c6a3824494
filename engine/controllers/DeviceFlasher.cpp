/*
 * Runs the flashing loop on its own thread. Each pass fetches the Trell-Net service again, asks it
 * to update its blink counters, and pauses one period. When that update returned false, it selects
 * every stored output again.
 */
#include "controllers/DeviceFlasher.h"

#include <memory>

#include "core/ServiceManager.h"
#include "model/Device.h"
#include "model/TrellForceNode.h"
#include "services/TrellNetServiceWrapper.h"

DeviceFlasher::DeviceFlasher(const std::vector<int>& indexes) : indexes(indexes) {}

void DeviceFlasher::run() {
    while (isRunning()) {
        std::shared_ptr<TrellNetServiceWrapper> service =
            T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
        // The service is fetched on each pass. A missing service just skips the counting and the
        // selecting for that pass; the loop keeps running.
        const bool counting = service && service->updateSelectionBlinkCounters();
        if (!pause(PeriodMs)) break;
        if (service && !counting)
            for (int index : indexes) service->addSelectDeviceOutput(index);
    }
}

void DeviceFlasher::stop() {
    requestStop();
    join();
}
