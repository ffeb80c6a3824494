/*
 * Carries one device id together with its vertical and horizontal flip flags; every member
 * defaults to 0.
 */
#pragma once

#include <cstdint>

// The flips one device takes (FlipDevices).
struct FlipDeviceEventStruct {
    int64_t deviceId = 0;
    uint8_t flipVertical = 0;
    uint8_t flipHorizontal = 0;

    FlipDeviceEventStruct() = default;
    FlipDeviceEventStruct(int64_t deviceId, uint8_t flipVertical, uint8_t flipHorizontal)
        : deviceId(deviceId), flipVertical(flipVertical), flipHorizontal(flipHorizontal) {}
};
