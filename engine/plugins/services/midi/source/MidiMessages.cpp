#include "MidiMessages.h"

namespace {

// Bytes of a channel message by its status, the status included.
int channelLength(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

// Bytes of a system common message (F1..F6), the status included; 0 for the
// undefined F4 and F5, which carry nothing.
int commonLength(uint8_t status) {
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    case 0xF6:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

void ProcessMessage(EventsService* service, int, uint8_t status, uint8_t data1, uint8_t data2) {
    if (!service) return;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x90:
        if (service->PostMIDINote) service->PostMIDINote(data1, data2, channel);
        break;
    case 0x80:
        // The release velocity is not passed on: a note-off is a note at 0.
        if (service->PostMIDINote) service->PostMIDINote(data1, 0, channel);
        break;
    case 0xB0:
        if (service->PostMIDIControl) service->PostMIDIControl(data1, data2, channel);
        break;
    default:
        break;  // pressure, program change, pitch bend: not used
    }
}

void ProcessLongMessage(EventsService*, int, const uint8_t*, int) {
    // SysEx and system messages are received and not used.
}

void MidiStreamParser::reset() {
    runningStatus = 0;
    have = needed = 0;
    inSysEx = sysExOverflow = false;
    sysExLength = 0;
}

void MidiStreamParser::endSysEx(Sink& sink, bool complete) {
    if (complete && !sysExOverflow)
        sink.systemMessage(sysExBuffer, sysExLength);
    else
        sink.sysExDropped(sysExLength);
    inSysEx = sysExOverflow = false;
    sysExLength = 0;
}

void MidiStreamParser::feed(const uint8_t* bytes, int length, Sink& sink) {
    if (!bytes) return;
    for (int i = 0; i < length; ++i) {
        const uint8_t byte = bytes[i];
        if (byte >= 0xF8) {
            // Real-time: a message of its own wherever it falls.
            sink.systemMessage(&byte, 1);
            continue;
        }
        if (inSysEx) {
            if (byte < 0x80) {
                if (sysExLength < kSysExCapacity)
                    sysExBuffer[sysExLength] = byte;
                else
                    sysExOverflow = true;
                ++sysExLength;
                continue;
            }
            if (byte == 0xF7) {
                if (sysExLength < kSysExCapacity)
                    sysExBuffer[sysExLength] = byte;
                else
                    sysExOverflow = true;
                ++sysExLength;
                endSysEx(sink, true);
                continue;
            }
            // Any other status ends an unterminated SysEx and is read as itself.
            endSysEx(sink, false);
        }
        if (byte == 0xF0) {
            runningStatus = 0;
            have = needed = 0;
            inSysEx = true;
            sysExOverflow = false;
            sysExBuffer[0] = byte;
            sysExLength = 1;
            continue;
        }
        if (byte == 0xF7) continue;  // an end without a start
        if (byte >= 0xF1) {
            runningStatus = 0;
            needed = commonLength(byte);
            have = 0;
            if (needed == 0) continue;
            message[have++] = byte;
        } else if (byte >= 0x80) {
            runningStatus = byte;
            needed = channelLength(byte);
            message[0] = byte;
            have = 1;
        } else {
            if (have == 0) {
                if (runningStatus == 0) continue;  // data without a status
                message[0] = runningStatus;
                needed = channelLength(runningStatus);
                have = 1;
            }
            message[have++] = byte;
        }
        if (have < needed) continue;
        if (message[0] >= 0xF0)
            sink.systemMessage(message, have);
        else
            sink.channelMessage(message[0], message[1], have > 2 ? message[2] : 0);
        have = 0;
    }
}
