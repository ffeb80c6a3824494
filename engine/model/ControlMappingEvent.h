/*
 * Declares an event carrying an ordered map from component to a copied assignment. Adding the same
 * component twice keeps only the last copy.
 */
#pragma once

#include <map>

#include "core/Event.h"
#include "model/ControlMapping.h"
#include "model/ControlMappingTypes.h"

// Copies of the component assignments.
class ControlMappingEvent : public Event {
public:
    // Same map type as ControlMappableComponentMappings::Mappings, so one map's contents can be
    // assigned to the other.
    typedef std::map<ControlMappableComponent, ControlMapping> Mappings;

    explicit ControlMappingEvent(Signal signal);

    void addControlMapping(ControlMappableComponent component, const ControlMapping& mapping);
    const Mappings& getControlMappings() const { return mappings; }

private:
    Mappings mappings;
};
