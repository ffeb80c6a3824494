#pragma once

#include <string>

#include <QString>

#include "model/Device.h"

// The name a device is shown and renamed by: the one the user gave it, else its own.
inline std::string shownDeviceName(const Device& device) {
    return device.getDeviceCustomName().empty() ? device.getDeviceName() : device.getDeviceCustomName();
}

// The device list's name: the user's name before the device's own, or the own
// name alone when there is no other (a device renamed back to its own name
// keeps that as its custom name, which is no second name).
inline QString listedDeviceName(const Device& device) {
    const std::string shown = shownDeviceName(device);
    const QString own = QString::fromStdString(device.getDeviceName());
    return shown == device.getDeviceName() ? own : QString::fromStdString(shown) + " - " + own;
}
