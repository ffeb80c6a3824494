/*
 * Stores a MIDI assignment and checks whether it is still free. availableIn rejects an unmapped
 * part, then queries the bank and cell groups of both decks and the component mappings. The part
 * is free only if every group reports -1 and the components report CMC_NONE. Equality ignores the
 * value and lets a stored omni-channel part match any channel.
 */
#include "model/MappingMidi.h"

#include "core/ServiceManager.h"
#include "model/Application.h"

// The defaults are omni channel and note, with index -1 so that mapped() is false.
MappingMidi::MappingMidi() : channel(MIDI_CHANNEL_OMNI), control(MIDI_CONTROL_NOTE), controlIndex(-1), value(-1) {}

MappingMidi::MappingMidi(MidiControl control, MidiChannel channel, int controlIndex, int value)
    : channel(channel), control(control), controlIndex(controlIndex), value(value) {}

bool MappingMidi::available() const {
    std::shared_ptr<Application> application = ServiceManager::Instance().getApplication();
    return application && availableIn(*application);
}

bool MappingMidi::availableIn(Application& application) const {
    if (controlIndex == -1) {
        return false;
    }
    // This is a copy with value 0; only the control, channel and index identify the part.
    MappingMidi query(control, channel, controlIndex, 0);
    return application.getDeckA().getDeckBankControlMappings()->findMappedForMidi(query) == -1 &&
           application.getDeckB().getDeckBankControlMappings()->findMappedForMidi(query) == -1 &&
           application.getDeckA().getDeckCellControlMappings()->findMappedForMidi(query) == -1 &&
           application.getDeckB().getDeckCellControlMappings()->findMappedForMidi(query) == -1 &&
           application.getControlMappableComponentMappings().findMappedControlMappableComponentForMidi(query) ==
               CMC_NONE;
}

void MappingMidi::clear() {
    channel = MIDI_CHANNEL_OMNI;
    control = MIDI_CONTROL_NOTE;
    controlIndex = -1;
    value = -1;
}

bool MappingMidi::operator==(const MappingControl& other) const {
    const MappingMidi* that = dynamic_cast<const MappingMidi*>(&other);
    // Only the left side's omni widens the match: a stored omni part equals a message on channel
    // 5, but a part stored on channel 5 does not equal an omni one.
    return that && that->controlIndex == controlIndex && that->control == control &&
           (that->channel == channel || channel == MIDI_CHANNEL_OMNI);
}
