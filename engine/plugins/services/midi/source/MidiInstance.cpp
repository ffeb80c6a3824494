#include "MidiInstance.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "MidiLog.h"

namespace {

// The largest buffer sent in one go.
constexpr int kSendBytes = 256;

bool sameName(const char* a, const char* b) { return a && b && *a && strcasecmp(a, b) == 0; }

// A name of 63 bytes at most is kept; a longer one is not (the record stays nameless).
void storeName(char (&to)[kMidiNameBytes], const std::string& name) {
    to[0] = '\0';
    if (name.size() < kMidiNameBytes) std::memcpy(to, name.c_str(), name.size() + 1);
}

// The port of a device is its name followed directly by "port".
void makePortName(char (&to)[kMidiNameBytes + 4], const char (&name)[kMidiNameBytes]) {
    const size_t length = strnlen(name, kMidiNameBytes - 1);
    std::memcpy(to, name, length);
    std::memcpy(to + length, "port", 5);
}

// Hands a parsed message of one input on.
struct Delivery : MidiStreamParser::Sink {
    midi_instance* instance;
    int input;
    EventsService* service;
    Delivery(midi_instance* instance, int input)
        : instance(instance), input(input), service(instance->eventsService.load(std::memory_order_acquire)) {}
    void channelMessage(uint8_t status, uint8_t data1, uint8_t data2) override {
        ProcessMessage(service, input, status, data1, data2);
    }
    void systemMessage(const uint8_t* bytes, int length) override { ProcessLongMessage(service, input, bytes, length); }
    void sysExDropped(int length) override {
        midiLogLimited(instance->communicator, "MIDI: input %d: a SysEx message of %d bytes was dropped\n", input,
                       length);
    }
};

}  // namespace

midi_instance* OpenMidi(EffectCommunicator* communicator, const char* name, int on) {
    midi_instance* instance = new (std::nothrow) midi_instance();
    if (!instance) return nullptr;
    instance->communicator = communicator;
    instance->client = createMidiBackend(communicator);
    if (!instance->client) return instance;
    instance->inputCount = std::min(instance->client->sourceCount(), kMidiPorts);
    for (int i = 0; i < instance->inputCount; ++i) OpenOSXMidiInput(instance, i, name, on);
    instance->outputCount = std::min(instance->client->destinationCount(), kMidiPorts);
    for (int i = 0; i < instance->outputCount; ++i) OpenOSXMidiOutput(instance, i, name, on);
    instance->client->start(&MIDIReadCallback, instance);
    return instance;
}

void CloseMidi(midi_instance* instance) {
    if (!instance) return;
    // No packet is delivered once the reader has stopped.
    if (instance->client) instance->client->stop();
    for (int i = 0; i < instance->inputCount; ++i) CloseOSXMidiInput(instance, i);
    for (int i = 0; i < instance->outputCount; ++i) CloseOSXMidiOutput(instance, i);
}

void ReleaseMidi(midi_instance* instance) { delete instance; }

void SetEventService(midi_instance* instance, EventsService* service) {
    if (instance) instance->eventsService.store(service, std::memory_order_release);
}

int GetNumberOfMIDIInputDevices(const midi_instance* instance) { return instance ? instance->inputCount : 0; }
int GetNumberOfMIDIOutputDevices(const midi_instance* instance) { return instance ? instance->outputCount : 0; }

const char* GetDeviceName(const midi_instance* instance, int index, bool isInput) {
    if (!instance) return nullptr;
    if (isInput) return index >= 0 && index < instance->inputCount ? instance->inputs[index].name : nullptr;
    return index >= 0 && index < instance->outputCount ? instance->outputs[index].name : nullptr;
}

int GetOutputDevice(const midi_instance* instance, const char* name) {
    if (!instance || !name || !*name) return -1;
    for (int i = 0; i < instance->outputCount; ++i)
        if (sameName(instance->outputs[i].name, name)) return i;
    return -1;
}

int GetMIDIDeviceState(const midi_instance* instance, const char* name) {
    if (!instance) return 0;
    int state = 0;
    for (int i = 0; i < instance->inputCount; ++i)
        if (sameName(instance->inputs[i].name, name)) state = instance->inputs[i].enabled;
    return state;
}

void SetMIDIDeviceState(midi_instance* instance, const char* name, int on) {
    if (!instance || !name) return;
    const int enabled = on ? 1 : 0;
    for (int i = 0; i < instance->inputCount; ++i) {
        midi_input& input = instance->inputs[i];
        if (!sameName(input.name, name) || input.enabled == enabled) continue;
        if (input.enabled) {
            CloseOSXMidiInput(instance, i);
            input.enabled = enabled;
        } else {
            OpenOSXMidiInput(instance, i, name, on);
        }
    }
    for (int i = 0; i < instance->outputCount; ++i) {
        midi_output& output = instance->outputs[i];
        if (!sameName(output.name, name) || output.enabled == enabled) continue;
        if (output.enabled) {
            CloseOSXMidiOutput(instance, i);
            output.enabled = enabled;
        } else {
            OpenOSXMidiOutput(instance, i, name, on);
        }
    }
}

void OpenOSXMidiInput(midi_instance* instance, int index, const char* name, int on) {
    if (!instance || !instance->client || index < 0 || index >= kMidiPorts) return;
    std::lock_guard<std::mutex> guard(instance->delivery);
    midi_input& input = instance->inputs[index];
    input.status = 0;
    std::string deviceName;
    if (!instance->client->sourceName(index, deviceName)) {
        input.endpoint = -1;
        input.status = -1;
        return;
    }
    input.endpoint = index;
    storeName(input.name, deviceName);
    if (name && sameName(input.name, name)) input.enabled = on ? 1 : 0;
    if (!input.enabled || input.port) return;
    makePortName(input.portName, input.name);
    input.parser.reset();
    input.status = instance->client->openInput(index, input.portName, index);
    if (input.status == 0) input.port = 1;
}

void OpenOSXMidiOutput(midi_instance* instance, int index, const char* name, int on) {
    if (!instance || !instance->client || index < 0 || index >= kMidiPorts) return;
    midi_output& output = instance->outputs[index];
    output.status = 0;
    std::string deviceName;
    if (!instance->client->destinationName(index, deviceName)) {
        output.endpoint = -1;
        output.status = -1;
        return;
    }
    output.endpoint = index;
    storeName(output.name, deviceName);
    if (name && sameName(output.name, name)) output.enabled = on ? 1 : 0;
    if (!output.enabled || output.port) return;
    makePortName(output.portName, output.name);
    output.status = instance->client->openOutput(index, output.portName, index);
    if (output.status == 0) output.port = 1;
}

void CloseOSXMidiInput(midi_instance* instance, int index) {
    if (!instance || index < 0 || index >= kMidiPorts) return;
    std::lock_guard<std::mutex> guard(instance->delivery);
    midi_input& input = instance->inputs[index];
    if (input.port && instance->client) instance->client->closeInput(index);
    input.port = 0;
    input.portName[0] = '\0';
    input.endpoint = -1;
    input.parser.reset();
    input.status = 0;
}

void CloseOSXMidiOutput(midi_instance* instance, int index) {
    if (!instance || index < 0 || index >= kMidiPorts) return;
    midi_output& output = instance->outputs[index];
    if (output.port && instance->client) instance->client->closeOutput(index);
    output.port = 0;
    output.portName[0] = '\0';
    output.endpoint = -1;
    output.status = 0;
}

void OSXMidiOutput_Send(midi_instance* instance, int index, uint8_t status, uint8_t data1, uint8_t data2) {
    const uint8_t message[3] = {status, data1, data2};
    OSXMidiOutput_SendSysExBuffer(instance, index, message, 3);
}

void OSXMidiOutput_SendSysExBuffer(midi_instance* instance, int index, const uint8_t* bytes, int length) {
    if (!instance || !instance->client || index < 0 || index >= instance->outputCount || !bytes || length <= 0) return;
    // A cut message would be a malformed one: what does not fit is not sent.
    if (!instance->outputs[index].port || length > kSendBytes) return;
    instance->client->send(index, bytes, length);
}

void Send(midi_instance* instance, int index, uint8_t status, uint8_t data1, uint8_t data2) {
    if (!instance) return;
    if (index >= 0) {
        OSXMidiOutput_Send(instance, index, status, data1, data2);
        return;
    }
    for (int i = 0; i < instance->outputCount; ++i) OSXMidiOutput_Send(instance, i, status, data1, data2);
}

void SendSysExBuffer(midi_instance* instance, int index, const uint8_t* bytes, int length) {
    if (!instance) return;
    if (index >= 0) {
        OSXMidiOutput_SendSysExBuffer(instance, index, bytes, length);
        return;
    }
    for (int i = 0; i < instance->outputCount; ++i) OSXMidiOutput_SendSysExBuffer(instance, i, bytes, length);
}

void MIDIReadCallback(void* context, int input, const uint8_t* bytes, int length) {
    auto* instance = static_cast<midi_instance*>(context);
    if (!instance || input < 0 || input >= kMidiPorts || !bytes || length <= 0) return;
    std::lock_guard<std::mutex> guard(instance->delivery);
    midi_input& record = instance->inputs[input];
    if (!record.port) return;  // switched off meanwhile
    Delivery delivery(instance, input);
    record.parser.feed(bytes, length, delivery);
}
