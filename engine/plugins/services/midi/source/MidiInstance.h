#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "EventsServices.h"
#include "MidiFeedback.h"
#include "MidiMessages.h"
#include "com.h"
#include "platform_linux/MidiBackend.h"

constexpr int kMidiPorts = 16;
constexpr int kMidiNameBytes = 64;  // 63 bytes and the terminating zero

struct midi_input {
    int port;      // open: non-zero
    int endpoint;  // the source's index; -1 when missing
    char portName[kMidiNameBytes + 4];
    char name[kMidiNameBytes];
    MidiStreamParser parser;
    int status;  // the platform's answer to the last opening; -1 when the source was missing
    int enabled;
};

struct midi_output {
    int port;
    int endpoint;
    char portName[kMidiNameBytes + 4];
    char name[kMidiNameBytes];
    int status;
    int enabled;
};

// The open MIDI of the plug-in: the platform's client with up to 16 inputs
// and outputs, the feedback devices and cell states, the communicator for log
// lines and the events service that receives the input.
struct midi_instance {
    std::unique_ptr<MidiBackend> client;  // null: no MIDI devices
    int inputCount = 0;
    midi_input inputs[kMidiPorts] = {};
    int outputCount = 0;
    midi_output outputs[kMidiPorts] = {};
    midi_feedback_devices feedback = {};
    engine_state cells = {};
    EffectCommunicator* communicator = nullptr;
    std::atomic<EventsService*> eventsService{nullptr};
    // Held while a packet of input is parsed and delivered, and while an input
    // is switched, so that neither sees the other half done.
    std::mutex delivery;
};

// Null when the memory is refused. Every device starts switched off unless its
// name is name and on is non-zero.
midi_instance* OpenMidi(EffectCommunicator* communicator, const char* name, int on);
// Stops the input (waiting for a delivery in progress) and closes every input
// and output.
void CloseMidi(midi_instance* instance);
void ReleaseMidi(midi_instance* instance);
void SetEventService(midi_instance* instance, EventsService* service);

int GetNumberOfMIDIInputDevices(const midi_instance* instance);
int GetNumberOfMIDIOutputDevices(const midi_instance* instance);
const char* GetDeviceName(const midi_instance* instance, int index, bool isInput);
// The first output of that name (without regard to case); -1 for an empty name or none.
int GetOutputDevice(const midi_instance* instance, const char* name);
// Whether the last input of that name is switched on; 0 when there is none.
int GetMIDIDeviceState(const midi_instance* instance, const char* name);
void SetMIDIDeviceState(midi_instance* instance, const char* name, int on);

void OpenOSXMidiInput(midi_instance* instance, int index, const char* name, int on);
void OpenOSXMidiOutput(midi_instance* instance, int index, const char* name, int on);
void CloseOSXMidiInput(midi_instance* instance, int index);
void CloseOSXMidiOutput(midi_instance* instance, int index);

void OSXMidiOutput_Send(midi_instance* instance, int index, uint8_t status, uint8_t data1, uint8_t data2);
void OSXMidiOutput_SendSysExBuffer(midi_instance* instance, int index, const uint8_t* bytes, int length);
// To one output, or with an index of -1 to every output in order.
void Send(midi_instance* instance, int index, uint8_t status, uint8_t data1, uint8_t data2);
void SendSysExBuffer(midi_instance* instance, int index, const uint8_t* bytes, int length);

// The read procedure of every input: one packet of input i.
void MIDIReadCallback(void* instance, int input, const uint8_t* bytes, int length);
