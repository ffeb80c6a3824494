#pragma once

#include <string>

#include "model/MixingSettings.h"
#include "model/VisualElement.h"
#include "model/VisualSettings.h"

class Layer;

enum VisualPositionElementType : int {
    VISUAL_TYPE_INTERNAL_VIDEO = 0,
    VISUAL_TYPE_PATTERN = 1,
    VISUAL_TYPE_SYSTEM_VIDEO = 2
};

// A visual placed on a layer at a start cell for a number of cells.
class VisualPositionElement : public VisualElement {
public:
    // Bounds of the cell values a visual accepts. Start cells and durations come
    // from sequence files and the editor; the cell grid and the playback index and
    // divide by them.
    static constexpr int MaxCells = 1 << 20;
    static constexpr int MaxLayerIndex = 7;

    VisualPositionElement(VisualPositionElementType type, const std::string& name);
    VisualPositionElement(const VisualPositionElement& other) = default;
    ~VisualPositionElement() override = default;

    int getDurationInCells() const override { return durationInCells; }
    bool usesZone(long long zoneId) const override;
    virtual VisualPositionElement* clone() const = 0;

    VisualPositionElementType getVisualPositionElementType() const { return type; }
    Layer* getLayer() const { return layer; }
    void setLayer(Layer* owner) { layer = owner; }
    const std::string& getName() const { return name; }
    int getStartCell() const { return startCell; }
    // Truncated toward zero and kept within 0..MaxCells.
    void setStartCell(double cell);
    // Kept within 1..MaxCells: a visual lasts at least one cell.
    void setDurationInCells(int duration);
    int getLayerIndex() const { return layerIndex; }
    // Kept within 0..MaxLayerIndex.
    void setLayerIndex(int index);
    int getColorValue() const { return colorValue; }
    void setColorValue(int value) { colorValue = value; }
    VisualSettings& getVisualSettings() { return visualSettings; }
    const VisualSettings& getVisualSettings() const { return visualSettings; }
    MixingSettings& getMixingSettings() { return mixingSettings; }
    const MixingSettings& getMixingSettings() const { return mixingSettings; }

private:
    VisualPositionElementType type;
    Layer* layer;
    std::string name;
    int startCell;
    int durationInCells;
    int layerIndex;
    int colorValue;
    VisualSettings visualSettings;
    MixingSettings mixingSettings;
};
