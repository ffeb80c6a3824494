#pragma once

#include <vector>

#include "model/ControlMapping.h"

// A fixed number of control assignments, one per deck cell or bank tab.
class ControlMappingsGroup {
public:
    explicit ControlMappingsGroup(int size);
    ControlMappingsGroup(const ControlMappingsGroup& other) = default;
    // Copies the entries both groups have.
    ControlMappingsGroup& operator=(const ControlMappingsGroup& other);
    virtual ~ControlMappingsGroup() = default;

    int getSize() const { return static_cast<int>(mappings.size()); }
    // Indexes come from files and controllers: one beyond the group gives a
    // scratch entry, cleared on every such access, so that a bad index can
    // neither read nor change the group.
    ControlMapping& getControlMapping(unsigned short index);
    const ControlMapping& getControlMapping(unsigned short index) const;

    // Whether a key combination may be given to an entry of this group.
    bool isKeyMappingCombinationAllowed(int key, int modifiers) const;
    // Lowest index holding the part, or -1.
    int findMappedForKey(int key, int modifiers) const;
    int findMappedForMidi(const MappingMidi& midi) const;
    int findMappedForDmx(const MappingDmx& dmx) const;

    void clear();

private:
    std::vector<ControlMapping> mappings;
    mutable ControlMapping scratch;
};
