#pragma once

// A model in which blackout holds the key J, the note 60 on MIDI channel 1 and
// DMX channel 9, so that the learn dialogs refuse these for any other control.

#include <Qt>

#include "model/Application.h"
#include "model/ControlMappableComponentMappings.h"
#include "model/ControlMapping.h"

inline void takeControlsForBlackout(Application& application) {
    ControlMapping blackout;
    blackout.setMappingKey(MappingKey(Qt::Key_J, 0));
    blackout.setMappingMidi(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 60, 0));
    blackout.setMappingDmx(MappingDmx(9, 0, 0));
    application.getControlMappableComponentMappings().getControlMapping(CMC_BLACKOUT) = blackout;
}
