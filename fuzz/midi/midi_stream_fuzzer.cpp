// An input's MIDI bytes, fed to the stream parser in packets of the sizes the
// input chooses, the way the back end hands them over as they arrive.

#include <cstring>
#include <memory>

#include "FuzzInput.h"
#include "MidiMessages.h"

namespace {

struct CheckingSink : MidiStreamParser::Sink {
    unsigned long long total = 0;
    void channelMessage(uint8_t status, uint8_t data1, uint8_t data2) override {
        if (status < 0x80 || data1 > 0x7F || data2 > 0x7F) __builtin_trap();
        total += status + data1 + data2;
    }
    void systemMessage(const uint8_t* bytes, int length) override {
        if (length < 1) __builtin_trap();
        // Every byte handed over must be readable.
        for (int i = 0; i < length; ++i) total += bytes[i];
    }
    void sysExDropped(int length) override {
        if (length < 0) __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MidiStreamParser parser;
    CheckingSink sink;
    fuzz::MessageCutter cutter(data, size);
    const uint8_t* packet;
    size_t length;
    while (cutter.next(packet, length)) {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[length ? length : 1]);
        if (length) memcpy(exact.get(), packet, length);
        parser.feed(exact.get(), (int)length, sink);
    }
    return 0;
}
