#pragma once

#include <cstdint>

#include "EventsServices.h"

struct midi_instance;

// Controller LED feedback: for up to 16 controller models (feedback devices)
// the velocity to send for each note in each cell state, and a SysEx greeting
// sent when the controller is selected.

constexpr int kFeedbackDeviceCount = 16;
constexpr int kFeedbackNotes = 128;  // notes 0..127
constexpr int kConditionsPerNote = 8;
constexpr int kGreetingBytes = 128;
constexpr int kFeedbackNameBytes = 64;  // 63 characters and the terminating zero
constexpr int kFeedbackNames = 3;

// The velocity to send for a note when the cell matches; 0 in any of the four
// means any value. A slot whose four values are all 0 is free.
struct note_condition {
    int32_t feedbackValue;  // 0..127
    int32_t state;          // CellState
    int32_t playState;      // CellPlayState
    int32_t content;        // CellContent
    int32_t contentType;    // CellContentType
};

struct feedback_device {
    char name[kFeedbackNames][kFeedbackNameBytes];
    uint8_t greeting[kGreetingBytes];
    int32_t greetingLength;  // 0: no greeting
    int32_t clearOnClose;
    note_condition conditions[kFeedbackNotes][kConditionsPerNote];
    int32_t isSelected;
};

struct midi_feedback_devices {
    int32_t count;
    feedback_device devices[kFeedbackDeviceCount];
};

struct cell_record {
    int32_t state, playState, content, contentType;
    int32_t changed;
    uint8_t value;
};

struct engine_state {
    cell_record noteCells[kFeedbackNotes];
    cell_record controlCells[kFeedbackNotes];
};

const char* CellState2String(int32_t value);
const char* CellPlayState2String(int32_t value);
const char* CellContent2String(int32_t value);
const char* CellContentType2String(int32_t value);

// The length of a greeting: F0, 7-bit data, F7, at most kGreetingBytes; 0 for
// anything else.
int GreetingLength(const uint8_t* bytes, int length);

// Stores a cell state. The caller has checked the event (type, index 0..127)
// and the four values (0..2).
void UpdateCellState(engine_state& cells, const controller_event& event, int32_t state, int32_t playState,
                     int32_t content, int32_t contentType);
void MIDIUpdateFeedback(midi_instance* instance);
void MIDIFeedbackClearUpdatedFlag(midi_instance* instance);
void MIDIUpdateFeedbackForDevice(midi_instance* instance, int device);
void MIDISelectFeedbackDevice(midi_instance* instance, const char* name);
void MIDIInitFeedback(midi_instance* instance);
void MIDIFeedbackClose(midi_instance* instance);

int FindNoteFeedbackValueForDevice(const midi_feedback_devices& devices, int device, int note, int32_t state,
                                   int32_t playState, int32_t content, int32_t contentType);
bool NoteConditionExist(const midi_feedback_devices& devices, int device, int note, int slot);
// Velocities are clamped to 0..127; a ninth condition for a note is dropped.
void AddDeviceNoteCondition(midi_feedback_devices& devices, int device, int note, int value, int32_t state,
                            int32_t playState, int32_t content, int32_t contentType);
bool FindFeedbackForDevice(const midi_feedback_devices& devices, int device, int sourceType, int note);
// The index of the new device, -1 when 16 are loaded. The greeting buffer
// holds kGreetingBytes bytes; without a well-formed greeting in it the device
// sends none.
int AddDevice(midi_feedback_devices& devices, const char* name, const uint8_t* greeting);
void DeviceSetClearNotesOnClose(midi_feedback_devices& devices, int device, int flag);
// The built-in controllers.
void LoadMIDIFeedbackLibrary(midi_feedback_devices& devices);
