/*
 * Keeps one assignment per component in an ordered map and answers which component already holds a
 * given key, MIDI or DMX part. The search scans in ascending component order, so the lowest match
 * wins.
 */
#include "model/ControlMappableComponentMappings.h"

ControlMapping& ControlMappableComponentMappings::getControlMapping(ControlMappableComponent component) {
    // operator[] inserts a default, unmapped assignment for an absent component, so even a read
    // through this call grows the map.
    return mappings[component];
}

ControlMappableComponent ControlMappableComponentMappings::findMappedControlMappableComponentForKey(
    int key, int modifiers) const {
    for (const auto& entry : mappings) {
        const MappingKey& part = entry.second.getMappingKey();
        // Key and modifiers must both match exactly.
        if (part.getKey() == key && part.getModifiers() == modifiers) {
            return entry.first;
        }
    }
    return CMC_NONE;
}

ControlMappableComponent ControlMappableComponentMappings::findMappedControlMappableComponentForMidi(
    const MappingMidi& midi) const {
    for (const auto& entry : mappings) {
        if (entry.second.getMappingMidi() == midi) {
            return entry.first;
        }
    }
    return CMC_NONE;
}

ControlMappableComponent ControlMappableComponentMappings::findMappedControlMappableComponentForDmx(
    const MappingDmx& dmx) const {
    for (const auto& entry : mappings) {
        // Only the control index is compared for DMX parts.
        if (entry.second.getMappingDmx().getControlIndex() == dmx.getControlIndex()) {
            return entry.first;
        }
    }
    return CMC_NONE;
}
