#pragma once

#include <cstdint>

// One device's rotation before and after a turn, in degrees.
struct RotateDeviceItem {
    int64_t deviceId = 0;
    double oldRotation = 0.0;
    double newRotation = 0.0;

    RotateDeviceItem() = default;
    RotateDeviceItem(int64_t deviceId, double oldRotation, double newRotation)
        : deviceId(deviceId), oldRotation(oldRotation), newRotation(newRotation) {}
};
