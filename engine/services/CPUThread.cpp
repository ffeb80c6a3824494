/*
 * A worker thread posts a CpuUsage event once per period with the usage service's reading, or -1
 * when the service manager has no such service. The stopping thread writes the running flag and
 * the worker reads it, so both go through the thread's own lock.
 */
#include "services/CPUThread.h"

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "services/CPUUsageService.h"

CPUThread::CPUThread(unsigned long periodMs) : running(true), periodMs(periodMs) {}

void CPUThread::run() {
    while (isRunning()) {
        auto service = T_StaticSingleton<ServiceManager>::Instance().getCPUUsageService();
        int usage = service ? service->getCPUUsage() : -1;
        T_StaticSingleton<EventBus>::Instance().postEvent(new GenericEvent<int>(CpuUsage, usage));
        Lock::wait(periodMs);
    }
}

void CPUThread::stop() {
    setRunning(false);
    join();
}

void CPUThread::setRunning(bool flag) {
    // The cast picks the Lock base of this Thread-and-Lock object.
    ScopedLock scoped(static_cast<Lock*>(this));
    running = flag;
}

bool CPUThread::isRunning() {
    ScopedLock scoped(static_cast<Lock*>(this));
    return running;
}
