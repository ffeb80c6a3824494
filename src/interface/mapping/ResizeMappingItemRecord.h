#pragma once

#include <cstdint>

#include "model/CoordinateF.h"
#include "model/SizeF.h"

// One device or zone of a resize, before and after: sizes in canvas units, a
// device's centre or a zone's top-left corner.
struct ResizeMappingItemRecord {
    int64_t id = 0;
    SizeF oldSize;
    SizeF newSize;
    CoordinateF oldPosition;
    CoordinateF newPosition;
    bool isDevice = true;

    ResizeMappingItemRecord() = default;
    ResizeMappingItemRecord(int64_t id, const SizeF& oldSize, const SizeF& newSize, const CoordinateF& oldPosition,
                            const CoordinateF& newPosition, bool isDevice)
        : id(id), oldSize(oldSize), newSize(newSize), oldPosition(oldPosition), newPosition(newPosition),
          isDevice(isDevice) {}
};
