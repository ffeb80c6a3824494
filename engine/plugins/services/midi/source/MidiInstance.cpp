/*
 * Keeps the platform MIDI client and one record for each input and output endpoint, at most 16 of
 * each, and opens a port only for an endpoint switched on by name. Opening and closing share one
 * template path, with InputSide and OutputSide supplying the calls for each direction; inputs also
 * reset their stream parser. Each incoming packet reaches MIDIReadCallback on the backend's reader
 * thread, is fed to that input's parser under the delivery mutex, and goes through Delivery to
 * ProcessMessage or ProcessLongMessage. Sends go through OSXMidiOutput_SendSysExBuffer, which
 * drops anything for a closed port or longer than 256 bytes.
 */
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

// False for a null or empty first name, so a nameless record never matches; otherwise the two
// names are compared without regard to case.
bool sameName(const char* a, const char* b) { return a && b && *a && strcasecmp(a, b) == 0; }

// A name of 63 bytes at most is kept; a longer one is not (the record stays nameless).
void storeName(char (&to)[kMidiNameBytes], const std::string& name) {
    to[0] = '\0';
    if (name.size() < kMidiNameBytes) std::memcpy(to, name.c_str(), name.size() + 1);
}

// The port of a device is its name followed directly by "port".
void makePortName(char (&to)[kMidiNameBytes + 4], const char (&name)[kMidiNameBytes]) {
    // Capped at 63 bytes, so the name, "port" and the zero always fit the 68-byte buffer: "Keys"
    // becomes "Keysport", 8 characters and a zero.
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
    // Without a backend the instance is still returned, with no inputs or outputs, so the counts
    // read 0 and every send is ignored.
    if (!instance->client) return instance;
    // Endpoints beyond the 16th get no record.
    instance->inputCount = std::min(instance->client->sourceCount(), kMidiPorts);
    for (int i = 0; i < instance->inputCount; ++i) OpenOSXMidiInput(instance, i, name, on);
    instance->outputCount = std::min(instance->client->destinationCount(), kMidiPorts);
    for (int i = 0; i < instance->outputCount; ++i) OpenOSXMidiOutput(instance, i, name, on);
    // Started only after every record has been opened, with the instance as the context handed
    // back to MIDIReadCallback.
    instance->client->start(&MIDIReadCallback, instance);
    return instance;
}

// Does not free the instance; ReleaseMidi does that afterwards. Names and switches stay in the
// records.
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

// Returns a pointer into the record, not a copy; null for an index outside the opened count.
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

namespace {

// What tells inputs from outputs, for the code they share.
struct InputSide {
    using Record = midi_input;
    static Record* records(midi_instance* instance) { return instance->inputs; }
    static int count(const midi_instance* instance) { return instance->inputCount; }
    static bool endpointName(MidiBackend& client, int index, std::string& name) { return client.sourceName(index, name); }
    // The parser is cleared so that a message half read before the port was last closed cannot
    // join the new stream.
    static int openPort(MidiBackend& client, Record& record, int index) {
        record.parser.reset();
        return client.openInput(index, record.portName, index);
    }
    static void closePort(MidiBackend& client, int index) { client.closeInput(index); }
    static void forget(Record& record) { record.parser.reset(); }
    static void open(midi_instance* instance, int index, const char* name, int on) {
        OpenOSXMidiInput(instance, index, name, on);
    }
    static void close(midi_instance* instance, int index) { CloseOSXMidiInput(instance, index); }
};

struct OutputSide {
    using Record = midi_output;
    static Record* records(midi_instance* instance) { return instance->outputs; }
    static int count(const midi_instance* instance) { return instance->outputCount; }
    static bool endpointName(MidiBackend& client, int index, std::string& name) {
        return client.destinationName(index, name);
    }
    static int openPort(MidiBackend& client, Record& record, int index) {
        return client.openOutput(index, record.portName, index);
    }
    static void closePort(MidiBackend& client, int index) { client.closeOutput(index); }
    static void forget(Record&) {}
    static void open(midi_instance* instance, int index, const char* name, int on) {
        OpenOSXMidiOutput(instance, index, name, on);
    }
    static void close(midi_instance* instance, int index) { CloseOSXMidiOutput(instance, index); }
};

// Finds the endpoint and its name again and, when the device is switched on,
// creates its port.
template <class Side>
void openRecord(midi_instance* instance, int index, const char* name, int on) {
    typename Side::Record& record = Side::records(instance)[index];
    // Starts at 0, so a record whose port is already open, or that stays off, reports no error.
    record.status = 0;
    std::string deviceName;
    // When the backend has no name for this index, the record is marked missing (endpoint and
    // status -1) and nothing else changes.
    if (!Side::endpointName(*instance->client, index, deviceName)) {
        record.endpoint = -1;
        record.status = -1;
        return;
    }
    record.endpoint = index;
    storeName(record.name, deviceName);
    // Only the named device has its switch set; every other record keeps its own, which starts at
    // 0 in a new instance, so OpenMidi with a null name leaves everything off.
    if (name && sameName(record.name, name)) record.enabled = on ? 1 : 0;
    // A port already open is not opened twice, and a switched-off device gets none.
    if (!record.enabled || record.port) return;
    makePortName(record.portName, record.name);
    record.status = Side::openPort(*instance->client, record, index);
    // Only a zero answer from the backend counts as open; any other status stays in the record and
    // port stays 0.
    if (record.status == 0) record.port = 1;
}

// Closes the port and forgets the endpoint; the name and the switch stay, so
// the device can be switched on again by name.
template <class Side>
void closeRecord(midi_instance* instance, int index) {
    typename Side::Record& record = Side::records(instance)[index];
    // The backend is asked to close only a port that was opened.
    if (record.port && instance->client) Side::closePort(*instance->client, index);
    record.port = 0;
    record.portName[0] = '\0';
    record.endpoint = -1;
    record.status = 0;
    // For an input this also clears the parser, dropping any partial message or SysEx.
    Side::forget(record);
}

// Every record of that name whose switch differs is changed, not only the first. Switching off
// closes the port and then clears the switch, since closing keeps it; switching on goes through
// open with on set, which sets the switch and opens the port in one step.
template <class Side>
void switchRecords(midi_instance* instance, const char* name, int on) {
    const int enabled = on ? 1 : 0;
    for (int i = 0; i < Side::count(instance); ++i) {
        typename Side::Record& record = Side::records(instance)[i];
        if (!sameName(record.name, name) || record.enabled == enabled) continue;
        if (record.enabled) {
            Side::close(instance, i);
            record.enabled = enabled;
        } else {
            Side::open(instance, i, name, on);
        }
    }
}

// Checks against the array size, not the opened count, so an index past the count but below 16
// still reaches a record.
bool validRecord(const midi_instance* instance, int index) { return instance && index >= 0 && index < kMidiPorts; }

}  // namespace

void SetMIDIDeviceState(midi_instance* instance, const char* name, int on) {
    if (!instance || !name) return;
    switchRecords<InputSide>(instance, name, on);
    switchRecords<OutputSide>(instance, name, on);
}

void OpenOSXMidiInput(midi_instance* instance, int index, const char* name, int on) {
    if (!validRecord(instance, index) || !instance->client) return;
    // The reader callback takes the same mutex, so a packet is never parsed while this input's
    // port and parser are changing. Outputs take no lock because the reader never touches them.
    std::lock_guard<std::mutex> guard(instance->delivery);
    openRecord<InputSide>(instance, index, name, on);
}

void OpenOSXMidiOutput(midi_instance* instance, int index, const char* name, int on) {
    if (!validRecord(instance, index) || !instance->client) return;
    openRecord<OutputSide>(instance, index, name, on);
}

void CloseOSXMidiInput(midi_instance* instance, int index) {
    if (!validRecord(instance, index)) return;
    std::lock_guard<std::mutex> guard(instance->delivery);
    closeRecord<InputSide>(instance, index);
}

void CloseOSXMidiOutput(midi_instance* instance, int index) {
    if (validRecord(instance, index)) closeRecord<OutputSide>(instance, index);
}

void OSXMidiOutput_Send(midi_instance* instance, int index, uint8_t status, uint8_t data1, uint8_t data2) {
    const uint8_t message[3] = {status, data1, data2};
    OSXMidiOutput_SendSysExBuffer(instance, index, message, 3);
}

void OSXMidiOutput_SendSysExBuffer(midi_instance* instance, int index, const uint8_t* bytes, int length) {
    // A negative index, one past the opened count, a null buffer or a length of 0 or less sends
    // nothing.
    if (!instance || !instance->client || index < 0 || index >= instance->outputCount || !bytes || length <= 0) return;
    // A cut message would be a malformed one: what does not fit is not sent.
    if (!instance->outputs[index].port || length > kSendBytes) return;
    instance->client->send(index, bytes, length);
}

void Send(midi_instance* instance, int index, uint8_t status, uint8_t data1, uint8_t data2) {
    if (!instance) return;
    // Any negative index, not only -1, sends to each output in order; outputs without an open port
    // are skipped by the send itself.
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
    // Runs on the backend's reader thread; holding the mutex makes a concurrent open or close of
    // an input wait until this packet is done.
    std::lock_guard<std::mutex> guard(instance->delivery);
    midi_input& record = instance->inputs[input];
    if (!record.port) return;  // switched off meanwhile
    Delivery delivery(instance, input);
    // The parser keeps its state between packets, so a message split across two packets is
    // finished by the second; each finished message reaches Delivery before feed returns.
    record.parser.feed(bytes, length, delivery);
}
