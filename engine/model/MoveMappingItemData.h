#pragma once

#include <cstdint>

// One position change of the mapping canvas. For a device x and y are its new
// centre; changed reports it as changed rather than moved, and showProperties
// travels on with it (a single moved device then comes to the properties
// panel). For a zone x and y are its new left and top edges; the flags are not read.
struct MoveMappingItemData {
    int64_t id = 0;
    double x = 0.0;
    double y = 0.0;
    bool changed = false;
    bool showProperties = false;

    MoveMappingItemData() = default;
    MoveMappingItemData(int64_t id, double x, double y, bool changed, bool showProperties)
        : id(id), x(x), y(y), changed(changed), showProperties(showProperties) {}
};
