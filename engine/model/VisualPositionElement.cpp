/*
 * Clamps a visual's position values into the header's ranges. A new visual has start 0 and
 * duration 0 until setDurationInCells runs.
 */
#include "model/VisualPositionElement.h"

#include <algorithm>
#include <cmath>

VisualPositionElement::VisualPositionElement(VisualPositionElementType type, const std::string& name)
    : type(type), layer(nullptr), name(name), startCell(0), durationInCells(0), layerIndex(0), colorValue(0) {}

bool VisualPositionElement::usesZone(long long zoneId) const {
    return visualSettings.getZoneId() == zoneId;
}

void VisualPositionElement::setStartCell(double cell) {
    // NaN and infinities are mapped first (+inf to MaxCells, -inf and NaN to 0), because
    // converting them to int is undefined.
    if (!std::isfinite(cell)) {
        cell = cell > 0 ? MaxCells : 0;
    }
    // For example, 12.9 becomes 12, and -3.5 becomes -3 and is then clamped to 0.
    double truncated = std::trunc(cell);
    startCell = static_cast<int>(std::clamp(truncated, 0.0, static_cast<double>(MaxCells)));
}

void VisualPositionElement::setDurationInCells(int duration) {
    durationInCells = std::clamp(duration, 1, MaxCells);
}

void VisualPositionElement::setLayerIndex(int index) {
    layerIndex = std::clamp(index, 0, MaxLayerIndex);
}
