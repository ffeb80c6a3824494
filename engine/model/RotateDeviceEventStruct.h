#pragma once

#include <cstdint>

// The rotation one device takes (RotateDevices), in degrees.
struct RotateDeviceEventStruct {
    int64_t deviceId = 0;
    double rotation = 0.0;

    RotateDeviceEventStruct() = default;
    RotateDeviceEventStruct(int64_t deviceId, double rotation) : deviceId(deviceId), rotation(rotation) {}
};
