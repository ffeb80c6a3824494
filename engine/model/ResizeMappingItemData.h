#pragma once

#include <cstdint>

// One size change of the mapping canvas; the flag travels on in DeviceResized.
struct ResizeMappingItemData {
    int64_t id = 0;
    double width = 0.0;
    double height = 0.0;
    bool flag = false;

    ResizeMappingItemData() = default;
    ResizeMappingItemData(int64_t id, double width, double height, bool flag)
        : id(id), width(width), height(height), flag(flag) {}
};
