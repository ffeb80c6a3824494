/*
 * Stores a fixed-size vector of assignments for cells or tabs and guards indexed access with a
 * scratch entry. It also searches the entries by key, MIDI or DMX part. Assignment copies only the
 * overlapping prefix, so the size set at construction never changes.
 * isKeyMappingCombinationAllowed filters modifier sets and reserved keys before checking for a
 * duplicate.
 */
#include "model/ControlMappingsGroup.h"

#include <algorithm>

#include "core/Trace.h"

// A negative size gives an empty group.
ControlMappingsGroup::ControlMappingsGroup(int size) : mappings(static_cast<std::size_t>(std::max(size, 0))) {}

ControlMappingsGroup& ControlMappingsGroup::operator=(const ControlMappingsGroup& other) {
    if (this != &other) {
        std::size_t count = std::min(mappings.size(), other.mappings.size());
        // Copying a 36-entry group into a 16-entry one copies entries 0 to 15; the tail of a
        // larger target keeps its own entries.
        std::copy_n(other.mappings.begin(), count, mappings.begin());
    }
    return *this;
}

ControlMapping& ControlMappingsGroup::getControlMapping(unsigned short index) {
    if (index >= mappings.size()) {
        Trace::Instance().UserError("Control mapping index %u outside a group of %zu", index, mappings.size());
        scratch.clear();
        return scratch;
    }
    return mappings[index];
}

const ControlMapping& ControlMappingsGroup::getControlMapping(unsigned short index) const {
    // scratch is mutable, so clearing it through this cast stays legal even on a const group.
    return const_cast<ControlMappingsGroup*>(this)->getControlMapping(index);
}

bool ControlMappingsGroup::isKeyMappingCombinationAllowed(int key, int modifiers) const {
    // Accepts no modifier or exactly one of the listed ones; combined flags such as Shift plus
    // Control fall to default.
    switch (modifiers) {
    case 0:
    case MappingKey::ShiftModifier:
    case MappingKey::ControlModifier:
    case MappingKey::AltModifier:
    case MappingKey::MetaModifier:
    case MappingKey::KeypadModifier:
        break;
    default:
        return false;
    }
    // Keys from KeyShift to KeyAlt and the space key can never be assigned.
    if ((key >= MappingKey::KeyShift && key <= MappingKey::KeyAlt) || key == MappingKey::KeySpace) {
        return false;
    }
    // Copy, paste, cut, redo and undo stay with the editor.
    if (modifiers == MappingKey::ControlModifier &&
        (key == 0x43 || key == 0x56 || key == 0x58 || key == 0x59 || key == 0x5A)) {
        return false;
    }
    // Refuses a combination already held in this group; other groups are not checked here.
    return findMappedForKey(key, modifiers) == -1;
}

int ControlMappingsGroup::findMappedForKey(int key, int modifiers) const {
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        const MappingKey& part = mappings[i].getMappingKey();
        if (part.getKey() == key && part.getModifiers() == modifiers) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ControlMappingsGroup::findMappedForMidi(const MappingMidi& midi) const {
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        if (mappings[i].getMappingMidi() == midi) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ControlMappingsGroup::findMappedForDmx(const MappingDmx& dmx) const {
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        // DMX parts match by control index alone.
        if (mappings[i].getMappingDmx().getControlIndex() == dmx.getControlIndex()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ControlMappingsGroup::clear() {
    for (ControlMapping& mapping : mappings) {
        // Resets each entry to a default assignment; the group keeps its size.
        mapping = ControlMapping();
    }
}
