#pragma once

#include "model/ControlMappingIdGroup.h"

// One part (key, MIDI or DMX) of one control assignment.
class ControlMappingId {
public:
    // The empty group and no type; the owner assigns a complete id before use.
    ControlMappingId();
    ControlMappingId(const ControlMappingIdGroup& group, MappingType type);

    const ControlMappingIdGroup& getGroup() const { return group; }
    MappingType getType() const { return type; }
    int getCellIndex() const { return group.getCellIndex(); }
    DeckID getDeckID() const { return group.getDeckID(); }
    ControlMappableComponent getComponent() const { return group.getComponent(); }
    bool isCell() const { return group.isCell(); }
    bool isTab() const { return group.isTab(); }

private:
    ControlMappingIdGroup group;
    MappingType type;
};
