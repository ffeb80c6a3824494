#pragma once

#include "model/ControlMappingTypes.h"
#include "model/MappingDmx.h"
#include "model/MappingKey.h"
#include "model/MappingMidi.h"

// The assignment of one control: a keyboard, a MIDI and a DMX part.
class ControlMapping {
public:
    ControlMapping() = default;
    explicit ControlMapping(const MappingKey& key);
    explicit ControlMapping(const MappingMidi& midi);
    explicit ControlMapping(const MappingDmx& dmx);

    MappingKey& getMappingKey() { return mappingKey; }
    const MappingKey& getMappingKey() const { return mappingKey; }
    MappingMidi& getMappingMidi() { return mappingMidi; }
    const MappingMidi& getMappingMidi() const { return mappingMidi; }
    MappingDmx& getMappingDmx() { return mappingDmx; }
    const MappingDmx& getMappingDmx() const { return mappingDmx; }

    void setMappingKey(const MappingKey& key) { mappingKey = key; }
    void setMappingMidi(const MappingMidi& midi) { mappingMidi = midi; }
    void setMappingDmx(const MappingDmx& dmx) { mappingDmx = dmx; }
    void clearMappingKey() { mappingKey.clear(); }
    void clearMappingMidi() { mappingMidi.clear(); }
    void clearMappingDmx() { mappingDmx.clear(); }

    // The MIDI part for 1, the keyboard part for 0, the DMX part otherwise.
    MappingControl& getMapping(MappingType type);
    // Copies the control into the part the type names; a control of another kind
    // throws std::bad_cast. Unknown types change nothing.
    void setMapping(MappingType type, const MappingControl& control);

    bool mapped() const;
    void set(const ControlMapping& other) { *this = other; }
    void clear();

private:
    MappingKey mappingKey;
    MappingMidi mappingMidi;
    MappingDmx mappingDmx;
};
