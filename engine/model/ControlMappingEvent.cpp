/*
 * Builds the event and stores copied assignments, one per component; a later add replaces an
 * earlier one.
 */
#include "model/ControlMappingEvent.h"

ControlMappingEvent::ControlMappingEvent(Signal signal) : Event(signal) {}

void ControlMappingEvent::addControlMapping(ControlMappableComponent component, const ControlMapping& mapping) {
    mappings[component] = mapping;
}
