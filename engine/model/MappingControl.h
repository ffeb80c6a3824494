#pragma once

// One part (keyboard, MIDI or DMX) of a control assignment.
class MappingControl {
public:
    virtual ~MappingControl() = default;

    virtual bool mapped() const = 0;
    // Whether the part may be assigned now, given every assignment of the model.
    virtual bool available() const = 0;
    virtual void clear() = 0;
    virtual bool operator==(const MappingControl& other) const = 0;
};
