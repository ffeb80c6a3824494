/*
 * A device id with its vertical and horizontal flip bytes after (new) and before (old) the flip.
 * Every field defaults to zero, and FlipDeviceCommand reads one pair or the other.
 */
#pragma once

#include <cstdint>

// One device's flips after and before a flip.
struct FlipDeviceItem {
    int64_t deviceId = 0;
    uint8_t newFlipVertical = 0;
    uint8_t newFlipHorizontal = 0;
    uint8_t oldFlipVertical = 0;
    uint8_t oldFlipHorizontal = 0;

    FlipDeviceItem() = default;
    FlipDeviceItem(int64_t deviceId, uint8_t newFlipVertical, uint8_t newFlipHorizontal, uint8_t oldFlipVertical,
                   uint8_t oldFlipHorizontal)
        : deviceId(deviceId),
          newFlipVertical(newFlipVertical),
          newFlipHorizontal(newFlipHorizontal),
          oldFlipVertical(oldFlipVertical),
          oldFlipHorizontal(oldFlipHorizontal) {}
};
