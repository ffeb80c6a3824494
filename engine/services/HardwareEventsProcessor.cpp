/*
 * A polling thread calls the events service's processEvents every period until stop() clears the
 * flag. Both threads read or write that flag under runningLock.
 */
#include "services/HardwareEventsProcessor.h"

#include "core/ScopedLock.h"
#include "services/HardwareEventsServiceWrapper.h"

HardwareEventsProcessor::HardwareEventsProcessor(std::shared_ptr<HardwareEventsServiceWrapper> service)
    : running(true), service(std::move(service)) {}

void HardwareEventsProcessor::run() {
    while (isRunning()) {
        // Outside the lock: the callbacks post events whose listeners may call stop().
        if (service) service->processEvents();
        // Waiting on runningLock spaces the polls PeriodMs apart.
        runningLock.wait(PeriodMs);
    }
}

void HardwareEventsProcessor::stop() {
    ScopedLock scoped(&runningLock);
    running = false;
}

bool HardwareEventsProcessor::isRunning() {
    ScopedLock scoped(&runningLock);
    return running;
}
