#pragma once

#include "model/ControlMappingTypes.h"
#include "model/MappingControl.h"

class Application;

// A MIDI assignment: a note or controller number on a channel (or any channel).
class MappingMidi : public MappingControl {
public:
    MappingMidi();
    MappingMidi(MidiControl control, MidiChannel channel, int controlIndex, int value);

    MidiChannel getChannel() const { return channel; }
    void setChannel(MidiChannel value) { channel = value; }
    MidiControl getControl() const { return control; }
    void setControl(MidiControl value) { control = value; }
    int getControlIndex() const { return controlIndex; }
    void setControlIndex(int index) { controlIndex = index; }
    int getValue() const { return value; }
    void setValue(int newValue) { value = newValue; }

    bool mapped() const override { return controlIndex != -1; }
    bool available() const override;
    bool availableIn(Application& application) const;
    void clear() override;
    // One-sided: a part stored on the omni channel equals a message on any
    // channel; the value never takes part.
    bool operator==(const MappingControl& other) const override;
    // The same test between two MIDI parts, stored part on the left: without
    // it C++20 could also read a == b as b == a, which is not the same here.
    bool operator==(const MappingMidi& other) const { return operator==(static_cast<const MappingControl&>(other)); }

private:
    MidiChannel channel;
    MidiControl control;
    int controlIndex;
    int value;
};
