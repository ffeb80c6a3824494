#pragma once

#include <map>

#include "model/ControlMapping.h"
#include "model/ControlMappingTypes.h"

// The assignments of the performance controls other than deck cells and bank
// tabs, in ascending component order.
class ControlMappableComponentMappings {
public:
    typedef std::map<ControlMappableComponent, ControlMapping> Mappings;

    // The component's assignment; an unmapped one is created when there is none.
    ControlMapping& getControlMapping(ControlMappableComponent component);

    // Lowest component holding the part, or CMC_NONE.
    ControlMappableComponent findMappedControlMappableComponentForKey(int key, int modifiers) const;
    ControlMappableComponent findMappedControlMappableComponentForMidi(const MappingMidi& midi) const;
    ControlMappableComponent findMappedControlMappableComponentForDmx(const MappingDmx& dmx) const;

    void clearControlMappings() { mappings.clear(); }
    Mappings& getControlMappings() { return mappings; }
    const Mappings& getControlMappings() const { return mappings; }

private:
    Mappings mappings;
};
