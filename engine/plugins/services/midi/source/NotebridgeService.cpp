// The 'MIDI' service: the table glue over the one open MIDI instance. The
// program lists and switches devices and loads the feedback definitions; the
// events service starts and stops MIDI, names itself as the receiver of the
// input and asks for controller feedback. They call from their own threads,
// so the entries take turns; input is delivered on the backend's reader
// thread, which never waits for them.

#include <mutex>

#include "FeedbackLoader.h"
#include "MidiInstance.h"
#include "MidiLog.h"
#include "NotebridgeServices.h"
#include "PluginEntry.h"

namespace {

Notebridge gNotebridges;
std::mutex gEntryMutex;  // serialises the table entries
midi_instance* gInstance = nullptr;

EffectCommunicator* communicator() { return gNotebridges.head.communicator; }

void setInstance(midi_instance* instance) {
    gInstance = instance;
    gNotebridges.instance = instance;
}

// The open instance, opened first when there is none. Called with gEntryMutex held.
midi_instance* open() {
    if (!gInstance) setInstance(OpenMidi(communicator(), nullptr, 0));
    return gInstance;
}

void stop() {
    if (!gInstance) return;
    MIDIFeedbackClose(gInstance);
    CloseMidi(gInstance);
    ReleaseMidi(gInstance);
    setInstance(nullptr);
}

// Closes MIDI when the library is unloaded, so that no reader thread outlives it.
struct UnloadGuard {
    ~UnloadGuard() {
        std::lock_guard<std::mutex> guard(gEntryMutex);
        if (gInstance) {
            CloseMidi(gInstance);
            ReleaseMidi(gInstance);
            setInstance(nullptr);
        }
        releaseLoopback();
    }
} gUnloadGuard;

bool inRange(int32_t value) { return value >= 0 && value <= 2; }

// ---- table entries ----

// Runs an entry on the open instance (opened first when there is none), in turn with the others.
template <class Entry>
auto withInstance(Entry entry) {
    std::lock_guard<std::mutex> guard(gEntryMutex);
    return entry(open());
}

void StartMIDIGlue() {
    withInstance([](midi_instance*) {});
}

void SetEventManagerGlue(EventsService* service) {
    withInstance([service](midi_instance* instance) { SetEventService(instance, service); });
}

void StopMIDIGlue() {
    std::lock_guard<std::mutex> guard(gEntryMutex);
    stop();
}

int GetNumberOfMIDIDevicesGlue() { return withInstance(&GetNumberOfMIDIInputDevices); }

int GetNumberOfMIDIOutputDevicesGlue() { return withInstance(&GetNumberOfMIDIOutputDevices); }

const char* GetMIDIDEviceInputNameGlue(int index) {
    return withInstance([index](midi_instance* instance) { return GetDeviceName(instance, index, true); });
}

const char* GetMIDIDEviceOutputNameGlue(int index) {
    return withInstance([index](midi_instance* instance) { return GetDeviceName(instance, index, false); });
}

int SetMIDIDeviceStateGlue(const char* name, int on) {
    if (!name) return 0;
    std::lock_guard<std::mutex> guard(gEntryMutex);
    if (!gInstance) {
        // Opened with only this device switched on; no feedback device is selected here.
        setInstance(OpenMidi(communicator(), name, on));
        return 0;
    }
    if ((on != 0) != (GetMIDIDeviceState(gInstance, name) != 0)) {
        SetMIDIDeviceState(gInstance, name, on);
        if (on) MIDISelectFeedbackDevice(gInstance, name);
    }
    return 0;
}

void UpdateCellStateGlue(controller_event event, CellState state, CellPlayState playState, CellContent content,
                         CellContentType contentType) {
    std::lock_guard<std::mutex> guard(gEntryMutex);
    midi_instance* instance = open();
    if (!instance) return;
    if ((event.type != kControllerEventNote && event.type != kControllerEventControl) || event.index < 0 ||
        event.index > kMidiDataMax || event.channel < 0 || event.channel > kMidiChannelAny) {
        midiLogLimited(communicator(), "MIDI: feedback for an unknown control refused (type %d, index %lld, channel %lld)\n",
                       event.type, static_cast<long long>(event.index), static_cast<long long>(event.channel));
        return;
    }
    if (!inRange(state) || !inRange(playState) || !inRange(content) || !inRange(contentType)) {
        midiLogLimited(communicator(), "MIDI: feedback with an unknown cell state refused (%d, %d, %d, %d)\n", state,
                       playState, content, contentType);
        return;
    }
    UpdateCellState(instance->cells, event, state, playState, content, contentType);
}

void UpdateFeedbackGlue() { withInstance(&MIDIUpdateFeedback); }

void LoadFeedbackDefinitionFileGlue(const char* path) {
    withInstance([path](midi_instance* instance) {
        if (instance) LoadMIDIFeedbackDefinitionFile(instance->feedback, path, instance->communicator);
    });
}

int initNotebridge(EffectCommunicator*) {
    std::lock_guard<std::mutex> guard(gEntryMutex);
    gNotebridges.instance = gInstance;
    gNotebridges.StartMIDI = &StartMIDIGlue;
    gNotebridges.SetEventManager = &SetEventManagerGlue;
    gNotebridges.StopMIDI = &StopMIDIGlue;
    gNotebridges.GetNumberOfMIDIDevices = &GetNumberOfMIDIDevicesGlue;
    gNotebridges.GetMIDIDEviceInputName = &GetMIDIDEviceInputNameGlue;
    gNotebridges.SetMIDIDeviceState = &SetMIDIDeviceStateGlue;
    gNotebridges.reserved0 = nullptr;
    gNotebridges.reserved1 = nullptr;
    gNotebridges.UpdateCellState = &UpdateCellStateGlue;
    gNotebridges.UpdateFeedback = &UpdateFeedbackGlue;
    gNotebridges.LoadFeedbackDefinitionFile = &LoadFeedbackDefinitionFileGlue;
    gNotebridges.GetNumberOfMIDIOutputDevices = &GetNumberOfMIDIOutputDevicesGlue;
    gNotebridges.GetMIDIDEviceOutputName = &GetMIDIDEviceOutputNameGlue;
    return 0;
}

const ServicePluginDefinition kDefinition = {kServiceMidi, &gNotebridges.head, nullptr, &initNotebridge};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)

// Opens MIDI with one device switched on or off when nothing is open yet.
extern "C" __attribute__((visibility("default"))) void StartMIDIGlueFromDevice(const char* name, int on) {
    std::lock_guard<std::mutex> guard(gEntryMutex);
    if (!gInstance) setInstance(OpenMidi(communicator(), name, on));
}
