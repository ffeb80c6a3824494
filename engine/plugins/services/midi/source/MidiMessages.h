#pragma once

#include <cstdint>

#include "EventsServices.h"

// Where a parsed input message goes: channel messages to the events service,
// system messages (SysEx, common and real-time) to ProcessLongMessage.
void ProcessMessage(EventsService* service, int input, uint8_t status, uint8_t data1, uint8_t data2);
void ProcessLongMessage(EventsService* service, int input, const uint8_t* bytes, int length);

// Reads one input's bytes as a MIDI stream, across packets: running status,
// one- and two-byte channel messages, real-time bytes anywhere (even inside
// another message), system common messages and SysEx. A SysEx longer than the
// buffer is dropped whole; the status byte that ends it still counts, so no
// later message is lost.
class MidiStreamParser {
public:
    static constexpr int kSysExCapacity = 256;

    struct Sink {
        virtual ~Sink() = default;
        virtual void channelMessage(uint8_t status, uint8_t data1, uint8_t data2) = 0;
        virtual void systemMessage(const uint8_t* bytes, int length) = 0;
        // A SysEx message that did not fit, or that a status byte cut short.
        virtual void sysExDropped(int length) = 0;
    };

    void feed(const uint8_t* bytes, int length, Sink& sink);
    void reset();
    bool collectingSysEx() const { return inSysEx; }

private:
    void endSysEx(Sink& sink, bool complete);

    uint8_t runningStatus = 0;  // 0: none
    uint8_t message[3] = {};
    int have = 0;    // bytes of the message so far, its status included
    int needed = 0;  // bytes the message takes, its status included
    bool inSysEx = false;
    bool sysExOverflow = false;
    int sysExLength = 0;  // bytes taken, including those beyond the buffer
    uint8_t sysExBuffer[kSysExCapacity] = {};
};
