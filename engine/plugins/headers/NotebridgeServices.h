#ifndef LUMIVANE_PLUGIN_HEADERS_NOTEBRIDGESERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_NOTEBRIDGESERVICES_H

// The 'MIDI' service table of the notebridge plug-in. The program calls the
// device and feedback-file entries; the events service ('EVNT') calls the rest.
// Every offset and width below is part of the plug-in interface.

#include <cstddef>
#include <cstdint>

#include "EventsServices.h"
#include "services.h"

// The plug-in lists at most this many inputs and outputs.
constexpr int kMaxMidiDevices = 16;
// Longest device name the host takes from the plug-in.
constexpr size_t kMaxMidiDeviceNameBytes = 255;

typedef void (*NotebridgeStartMIDIFunc)();
// Names the events service that receives the input from now on (null stops delivery).
typedef void (*NotebridgeSetEventManagerFunc)(EventsService* service);
typedef void (*NotebridgeStopMIDIFunc)();
// 0 when the MIDI system cannot be opened.
typedef int (*NotebridgeCountFunc)();
// Owned by the plug-in; null for an index outside the list or without MIDI.
typedef const char* (*NotebridgeNameFunc)(int index);
// Switches every input and output of that name (compared without case). Answers 0.
typedef int (*NotebridgeSetMIDIDeviceStateFunc)(const char* name, int on);
typedef void (*NotebridgeUpdateCellStateFunc)(controller_event event, CellState state, CellPlayState playState,
                                              CellContent content, CellContentType contentType);
typedef void (*NotebridgeUpdateFeedbackFunc)();
typedef void (*NotebridgeLoadFeedbackDefinitionFileFunc)(const char* path);

struct Notebridge {
    ServiceTable head;
    void* instance;  // the open MIDI instance, null until opened
    NotebridgeStartMIDIFunc StartMIDI;
    NotebridgeSetEventManagerFunc SetEventManager;
    NotebridgeStopMIDIFunc StopMIDI;
    NotebridgeCountFunc GetNumberOfMIDIDevices;
    NotebridgeNameFunc GetMIDIDEviceInputName;
    NotebridgeSetMIDIDeviceStateFunc SetMIDIDeviceState;
    void* reserved0;
    void* reserved1;
    NotebridgeUpdateCellStateFunc UpdateCellState;
    NotebridgeUpdateFeedbackFunc UpdateFeedback;
    NotebridgeLoadFeedbackDefinitionFileFunc LoadFeedbackDefinitionFile;
    NotebridgeCountFunc GetNumberOfMIDIOutputDevices;
    NotebridgeNameFunc GetMIDIDEviceOutputName;
};

static_assert(sizeof(Notebridge) == 144, "Notebridge is 144 bytes");
static_assert(offsetof(Notebridge, head.version) == 0, "Notebridge version word");
static_assert(offsetof(Notebridge, head.reserved0) == 4, "Notebridge word 4");
static_assert(offsetof(Notebridge, head.reserved1) == 8, "Notebridge word 8");
static_assert(offsetof(Notebridge, head.reserved2) == 12, "Notebridge bytes 12");
static_assert(offsetof(Notebridge, head.communicator) == 24, "Notebridge communicator");
static_assert(offsetof(Notebridge, instance) == 32, "Notebridge instance");
static_assert(offsetof(Notebridge, StartMIDI) == 40, "Notebridge::StartMIDI");
static_assert(offsetof(Notebridge, SetEventManager) == 48, "Notebridge::SetEventManager");
static_assert(offsetof(Notebridge, StopMIDI) == 56, "Notebridge::StopMIDI");
static_assert(offsetof(Notebridge, GetNumberOfMIDIDevices) == 0x40, "Notebridge::GetNumberOfMIDIDevices");
static_assert(offsetof(Notebridge, GetMIDIDEviceInputName) == 0x48, "Notebridge::GetMIDIDEviceInputName");
static_assert(offsetof(Notebridge, SetMIDIDeviceState) == 0x50, "Notebridge::SetMIDIDeviceState");
static_assert(offsetof(Notebridge, reserved0) == 88, "Notebridge null entry 88");
static_assert(offsetof(Notebridge, reserved1) == 96, "Notebridge null entry 96");
static_assert(offsetof(Notebridge, UpdateCellState) == 104, "Notebridge::UpdateCellState");
static_assert(offsetof(Notebridge, UpdateFeedback) == 112, "Notebridge::UpdateFeedback");
static_assert(offsetof(Notebridge, LoadFeedbackDefinitionFile) == 0x78, "Notebridge::LoadFeedbackDefinitionFile");
static_assert(offsetof(Notebridge, GetNumberOfMIDIOutputDevices) == 128, "Notebridge::GetNumberOfMIDIOutputDevices");
static_assert(offsetof(Notebridge, GetMIDIDEviceOutputName) == 136, "Notebridge::GetMIDIDEviceOutputName");

#endif
