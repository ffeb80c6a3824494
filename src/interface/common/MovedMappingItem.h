#pragma once

#include <cstdint>

// One item of the mapping canvas before and after a move: a device's centre or
// a zone's left and top edges.
struct MovedMappingItem {
    int64_t id = 0;
    double oldX = 0.0;
    double oldY = 0.0;
    double newX = 0.0;
    double newY = 0.0;
    uint8_t isDevice = 1;

    MovedMappingItem() = default;
    MovedMappingItem(int64_t id, double oldX, double oldY, double newX, double newY, bool isDevice)
        : id(id), oldX(oldX), oldY(oldY), newX(newX), newY(newY), isDevice(isDevice ? 1 : 0) {}
};
