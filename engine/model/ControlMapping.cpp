/*
 * Holds one control's keyboard, MIDI and DMX parts and routes type-indexed access to the matching
 * part. Each single-part constructor leaves the other two parts default.
 */
#include "model/ControlMapping.h"

ControlMapping::ControlMapping(const MappingKey& key) : mappingKey(key) {}

ControlMapping::ControlMapping(const MappingMidi& midi) : mappingMidi(midi) {}

ControlMapping::ControlMapping(const MappingDmx& dmx) : mappingDmx(dmx) {}

MappingControl& ControlMapping::getMapping(MappingType type) {
    switch (type) {
    case MAPPING_TYPE_MIDI:
        return mappingMidi;
    case MAPPING_TYPE_KEY:
        return mappingKey;
    // Any type other than key or MIDI, including DMX and out-of-range values, lands on the DMX
    // part.
    default:
        return mappingDmx;
    }
}

void ControlMapping::setMapping(MappingType type, const MappingControl& control) {
    switch (type) {
    case MAPPING_TYPE_DMX:
        // The cast runs before the assignment, so a control of the wrong kind leaves this part
        // untouched.
        mappingDmx = dynamic_cast<const MappingDmx&>(control);
        break;
    case MAPPING_TYPE_MIDI:
        mappingMidi = dynamic_cast<const MappingMidi&>(control);
        break;
    case MAPPING_TYPE_KEY:
        mappingKey = dynamic_cast<const MappingKey&>(control);
        break;
    default:
        break;
    }
}

bool ControlMapping::mapped() const {
    // Mapped as soon as any one of the three parts is mapped.
    return mappingKey.mapped() || mappingMidi.mapped() || mappingDmx.mapped();
}

void ControlMapping::clear() {
    mappingDmx.clear();
    mappingMidi.clear();
    mappingKey.clear();
}
