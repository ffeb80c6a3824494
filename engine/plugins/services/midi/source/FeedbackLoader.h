#pragma once

#include "MidiFeedback.h"
#include "com.h"

namespace tinyxml2 {
class XMLElement;
}

// Feedback definition files: root "MIDI_Feedback" with the port names in
// "midi_name", the greeting in "sys_ex_message" and the note conditions in
// "note_conditions". A relative path is taken inside the feedback folder.

// Loads one file into the next free slot; a file that cannot be read or has no
// root "MIDI_Feedback" takes no slot. Answers the slot, or -1.
int LoadMIDIFeedbackDefinitionFile(midi_feedback_devices& devices, const char* path, EffectCommunicator* communicator);
// Reads one file into one slot (cleared first); false, with the slot cleared,
// when the file adds nothing.
bool LoadMIDIFeedbackDefinitionFile(midi_feedback_devices& devices, int slot, const char* path,
                                    EffectCommunicator* communicator);
void LoadMIDINames(midi_feedback_devices& devices, int slot, const char* text);
void LoadSysExMessage(midi_feedback_devices& devices, int slot, const tinyxml2::XMLElement* element,
                      EffectCommunicator* communicator);
void LoadNoteConditions(midi_feedback_devices& devices, int slot, const tinyxml2::XMLElement* element,
                        EffectCommunicator* communicator);

// The installation's feedback folder, found from this library's own file:
// <plug-ins>/../../../share/lumivane/MidiFeedback/, with the separator.
const char* MidiFeedbackFolder();
