/*
 * Keeps the per-device table of note conditions and sends MIDI feedback to controller outputs.
 * UpdateCellState records what a cell shows and marks it changed. MIDIUpdateFeedback then sends,
 * for each selected device and each output named by that device, a note-on with the velocity of
 * the first matching condition, and only afterwards clears the changed flags. Selection sends each
 * selected device's SysEx greeting, and close sends velocity 0 to every note of devices marked to
 * clear. Devices come from the built-in models here or from definition files through AddDevice and
 * AddDeviceNoteCondition.
 */
#include "MidiFeedback.h"

#include <chrono>
#include <cstring>
#include <strings.h>
#include <thread>

#include "MidiInstance.h"
#include "MidiLog.h"

namespace {

// 0 is the undefined word; 1 and 2 are the two named values; anything else gets "bad value".
const char* nameOf(int32_t value, const char* undefined, const char* one, const char* two) {
    switch (value) {
    case 0:
        return undefined;
    case 1:
        return one;
    case 2:
        return two;
    default:
        return "bad value";
    }
}

bool validDevice(const midi_feedback_devices& devices, int device) { return device >= 0 && device < devices.count; }
bool validNote(int note) { return note >= 0 && note < kFeedbackNotes; }

// Only the four state parts count, so a slot that holds just a feedback value is still free.
bool isFree(const note_condition& c) { return !c.state && !c.playState && !c.content && !c.contentType; }

// One part of a condition: the query's value is any, the slot's is any, or
// they agree and the slot's detail is any or agrees too.
bool partMatches(int32_t query, int32_t slot, int32_t queryDetail, int32_t slotDetail) {
    // For example, a query with state 2 and play state 2 matches a slot with state 2 and play
    // state 0. Against a slot with play state 1 it fails.
    return query == 0 || slot == 0 || (query == slot && (slotDetail == 0 || slotDetail == queryDetail));
}

void sendNote(midi_instance* instance, int output, int note, int velocity) {
    // 0x90 is a note-on on the first MIDI channel, and the velocity is masked to 7 bits.
    Send(instance, output, 0x90, static_cast<uint8_t>(note), static_cast<uint8_t>(velocity & 0x7F));
}

}  // namespace

const char* CellState2String(int32_t value) { return nameOf(value, "StateUndefined", "StateOff", "StateOn"); }
const char* CellPlayState2String(int32_t value) {
    return nameOf(value, "PlayStateUndefined", "PlayStateRun", "PlayStatePause");
}
const char* CellContent2String(int32_t value) {
    return nameOf(value, "ContentUndefined", "ContentEmpty", "ContentOccupied");
}
const char* CellContentType2String(int32_t value) {
    return nameOf(value, "ContentTypeUndefined", "ContentTypeVideo", "ContentTypeParameter");
}

int GreetingLength(const uint8_t* bytes, int length) {
    // The answer is the length up to and including the first F7: F0 47 F7 00 gives 3, so zero
    // padding after it is ignored. A missing F0 or F7, or a byte of 0x80 or more in between, gives
    // 0.
    if (!bytes || length < 2 || length > kGreetingBytes || bytes[0] != 0xF0) return 0;
    for (int i = 1; i < length; ++i) {
        if (bytes[i] == 0xF7) return i + 1;
        if (bytes[i] >= 0x80) return 0;
    }
    return 0;
}

void UpdateCellState(engine_state& cells, const controller_event& event, int32_t state, int32_t playState,
                     int32_t content, int32_t contentType) {
    // The index is checked against kFeedbackNotes for control events as well as note events.
    if (!validNote(static_cast<int>(event.index))) return;
    cell_record* record = nullptr;
    if (event.type == kControllerEventNote)
        record = &cells.noteCells[event.index];
    else if (event.type == kControllerEventControl)
        record = &cells.controlCells[event.index];
    if (!record) return;
    // A zero part leaves the recorded value alone, so an event can update just the state or just
    // the content.
    if (state) record->state = state;
    if (playState) record->playState = playState;
    if (content) record->content = content;
    if (contentType) record->contentType = contentType;
    record->changed = 1;
    record->value = event.value;
}

void MIDIUpdateFeedbackForDevice(midi_instance* instance, int device) {
    if (!instance || !validDevice(instance->feedback, device)) return;
    const feedback_device& d = instance->feedback.devices[device];
    if (!d.isSelected) return;
    for (const char* name : d.name) {
        const int output = GetOutputDevice(instance, name);
        if (output < 0) continue;
        for (int note = 0; note < kFeedbackNotes; ++note) {
            const cell_record& cell = instance->cells.noteCells[note];
            // Conditions fill from slot 0, so an empty slot 0 means the note has no conditions at
            // all.
            if (!cell.changed || !NoteConditionExist(instance->feedback, device, note, 0)) continue;
            const int velocity = FindNoteFeedbackValueForDevice(instance->feedback, device, note, cell.state,
                                                                cell.playState, cell.content, cell.contentType);
            // A note whose conditions all miss is sent with velocity 0.
            sendNote(instance, output, note, velocity);
        }
    }
}

void MIDIFeedbackClearUpdatedFlag(midi_instance* instance) {
    if (!instance) return;
    // Only note cells are reset; the changed flags of control cells are left as they are.
    for (cell_record& cell : instance->cells.noteCells) cell.changed = 0;
}

void MIDIUpdateFeedback(midi_instance* instance) {
    if (!instance) return;
    for (int device = 0; device < instance->feedback.count; ++device) MIDIUpdateFeedbackForDevice(instance, device);
    // Flags are cleared only after every device has been served. Clearing them inside the device
    // loop would keep later devices from seeing the changes.
    MIDIFeedbackClearUpdatedFlag(instance);
}

void MIDISelectFeedbackDevice(midi_instance* instance, const char* name) {
    if (!instance) return;
    midi_feedback_devices& devices = instance->feedback;
    for (int device = 0; device < devices.count; ++device) {
        feedback_device& d = devices.devices[device];
        // A null or empty name selects every device.
        if (!name || !*name) {
            d.isSelected = 1;
            continue;
        }
        for (const char* own : d.name)
            if (*own && strcasecmp(own, name) == 0) d.isSelected = 1;
    }
    // Greetings go to every selected device, including those selected earlier, which get theirs
    // again.
    MIDIInitFeedback(instance);
}

void MIDIInitFeedback(midi_instance* instance) {
    if (!instance) return;
    for (int device = 0; device < instance->feedback.count; ++device) {
        const feedback_device& d = instance->feedback.devices[device];
        if (!d.isSelected) continue;
        for (const char* name : d.name) {
            const int output = GetOutputDevice(instance, name);
            if (output < 0) continue;
            midiLog(instance->communicator, 255, "Init Feedback for %s", name);
            if (d.greetingLength > 0) SendSysExBuffer(instance, output, d.greeting, d.greetingLength);
        }
    }
}

void MIDIFeedbackClose(midi_instance* instance) {
    if (!instance) return;
    for (int device = 0; device < instance->feedback.count; ++device) {
        const feedback_device& d = instance->feedback.devices[device];
        if (!d.isSelected || !d.clearOnClose) continue;
        for (const char* name : d.name) {
            const int output = GetOutputDevice(instance, name);
            if (output < 0) continue;
            // Some controllers drop notes that come too fast.
            for (int note = 0; note < kFeedbackNotes; ++note) {
                // With a 1 ms pause per note, clearing one output takes at least kFeedbackNotes
                // milliseconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sendNote(instance, output, note, 0);
            }
        }
    }
}

int FindNoteFeedbackValueForDevice(const midi_feedback_devices& devices, int device, int note, int32_t state,
                                   int32_t playState, int32_t content, int32_t contentType) {
    if (!validDevice(devices, device) || !validNote(note)) return 0;
    // A cell whose state and content are both unknown gets no feedback.
    if (state == 0 && content == 0) return 0;
    // Slots are tried in order, and the first match wins. For a cell with state Off and content
    // Empty, slot 0 of a built-in model (StateOff, ContentEmpty) answers its offEmpty value.
    for (const note_condition& c : devices.devices[device].conditions[note]) {
        if (partMatches(state, c.state, playState, c.playState) &&
            partMatches(content, c.content, contentType, c.contentType))
            return c.feedbackValue;
    }
    return 0;
}

bool NoteConditionExist(const midi_feedback_devices& devices, int device, int note, int slot) {
    // slot must be in 0..kConditionsPerNote-1; out of range it answers false.
    if (!validDevice(devices, device) || !validNote(note) || slot < 0 || slot >= kConditionsPerNote) return false;
    return !isFree(devices.devices[device].conditions[note][slot]);
}

void AddDeviceNoteCondition(midi_feedback_devices& devices, int device, int note, int value, int32_t state,
                            int32_t playState, int32_t content, int32_t contentType) {
    if (!validDevice(devices, device) || !validNote(note)) return;
    // Values are clamped into 0..127, so 200 is stored as 127.
    const int velocity = value < 0 ? 0 : value > 127 ? 127 : value;
    for (note_condition& c : devices.devices[device].conditions[note]) {
        if (!isFree(c)) continue;
        c = note_condition{velocity, state, playState, content, contentType};
        // When every slot of the note is taken, the condition is silently dropped.
        return;
    }
}

bool FindFeedbackForDevice(const midi_feedback_devices& devices, int device, int, int note) {
    return NoteConditionExist(devices, device, note, 0);
}

int AddDevice(midi_feedback_devices& devices, const char* name, const uint8_t* greeting) {
    if (devices.count >= kFeedbackDeviceCount) return -1;
    // The new slot is zeroed first, so its name stays NUL-terminated and its conditions start
    // free.
    const int index = devices.count++;
    feedback_device& d = devices.devices[index];
    std::memset(&d, 0, sizeof d);
    if (name) std::strncpy(d.name[0], name, kFeedbackNameBytes - 1);
    if (greeting) {
        // The caller must supply kGreetingBytes bytes; GreetingLength then finds where the message
        // really ends.
        std::memcpy(d.greeting, greeting, kGreetingBytes);
        d.greetingLength = GreetingLength(d.greeting, kGreetingBytes);
    }
    return index;
}

void DeviceSetClearNotesOnClose(midi_feedback_devices& devices, int device, int flag) {
    if (validDevice(devices, device)) devices.devices[device].clearOnClose = flag;
}

void LoadMIDIFeedbackLibrary(midi_feedback_devices& devices) {
    // For each model: a name, a fixed 12-byte greeting, and four feedback values for the four
    // conditions added below.
    struct Model {
        const char* name;
        uint8_t greeting[12];
        int offEmpty, offOccupied, onOccupied, onPauseOccupied;
    };
    // The Ohm64 has no greeting: its buffer stays zero and it sends none.
    static const Model kModels[] = {
        {"APC40 mkII", {0xF0, 0x47, 0x00, 0x29, 0x60, 0x00, 0x04, 0x42, 0x01, 0x01, 0x01, 0xF7}, 0, 3, 22, 6},
        {"APC MINI", {0xF0, 0x47, 0x00, 0x28, 0x60, 0x00, 0x04, 0x00, 0x01, 0x01, 0x01, 0xF7}, 0, 5, 1, 2},
        {"APC Key 25", {0xF0, 0x47, 0x00, 0x27, 0x60, 0x00, 0x04, 0x00, 0x01, 0x01, 0x01, 0xF7}, 0, 5, 1, 2},
        {"Ohm64 Control Surface", {}, 0, 127, 1, 4},
    };
    for (const Model& m : kModels) {
        // The 12 bytes go into a zeroed full-size buffer, because AddDevice reads kGreetingBytes
        // of greeting.
        uint8_t greeting[kGreetingBytes] = {};
        std::memcpy(greeting, m.greeting, sizeof m.greeting);
        const int device = AddDevice(devices, m.name, greeting);
        // Stops adding models once the table is full.
        if (device < 0) return;
        DeviceSetClearNotesOnClose(devices, device, 1);
        for (int note = 0; note < kFeedbackNotes; ++note) {
            // The order of these calls sets the slot order that FindNoteFeedbackValueForDevice
            // searches, first match first.
            AddDeviceNoteCondition(devices, device, note, m.offEmpty, StateOff, 0, ContentEmpty, 0);
            AddDeviceNoteCondition(devices, device, note, m.offOccupied, StateOff, 0, ContentOccupied, 0);
            AddDeviceNoteCondition(devices, device, note, m.onOccupied, StateOn, 0, ContentOccupied, 0);
            AddDeviceNoteCondition(devices, device, note, m.onPauseOccupied, StateOn, PlayStatePause, ContentOccupied, 0);
        }
    }
}
