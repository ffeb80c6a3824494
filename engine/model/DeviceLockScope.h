#pragma once

#include <memory>

#include "model/Application.h"

// Holds the model's device lock for the life of the scope (nothing when there
// is no model), and keeps the model alive meanwhile.
class DeviceLockScope {
public:
    explicit DeviceLockScope(std::shared_ptr<Application> application) : application(std::move(application)) {
        if (this->application) this->application->getDeviceLock().enterSynchronizedBlock();
    }
    ~DeviceLockScope() {
        if (application) application->getDeviceLock().exitSynchronizedBlock();
    }
    DeviceLockScope(const DeviceLockScope&) = delete;
    DeviceLockScope& operator=(const DeviceLockScope&) = delete;

    Application* get() const { return application.get(); }

private:
    std::shared_ptr<Application> application;
};
