// A controller feedback definition file, loaded from a file into a slot, with
// a host console that takes the log lines.

#include <string>

#include "FeedbackLoader.h"
#include "FuzzInput.h"
#include "MidiInstance.h"

// The feedback table sends through the MIDI outputs, which loading a file
// never does; the output side is left out of this program.
int GetOutputDevice(const midi_instance*, const char*) { __builtin_trap(); }
void Send(midi_instance*, int, uint8_t, uint8_t, uint8_t) { __builtin_trap(); }
void SendSysExBuffer(midi_instance*, int, const uint8_t*, int) { __builtin_trap(); }

namespace {

int console(const char* text) {
    volatile size_t n = 0;
    while (text[n]) n = n + 1;
    return 0;
}

void* hostFunction(int index) {
    return index == ComFuncDumpMessageToConsole ? reinterpret_cast<void*>(&console) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ZandrelData host{};
    static EffectCommunicator communicator{};
    static midi_feedback_devices* devices = new midi_feedback_devices{};
    host.getFunction = hostFunction;
    communicator.hostData = &host;
    static const std::string path = fuzz::scratchFolder() + "/Feedback.xml";
    fuzz::writeFile(path, data, size);
    devices->count = 0;
    LoadMIDIFeedbackDefinitionFile(*devices, path.c_str(), &communicator);
    return 0;
}
