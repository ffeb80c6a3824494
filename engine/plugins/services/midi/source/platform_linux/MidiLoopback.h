#pragma once

// The loopback MIDI devices of the plug-in, for tests: virtual sources and
// destinations that stand in for the platform's. A test fetches the control
// table with the plug-in's exported notebridge_loopback, names the devices,
// switches the loopback on before MIDI is opened, injects input packets into
// sources and reads back what was sent to destinations.

#include <cstdint>

constexpr int32_t kMidiLoopbackVersion = 1;
// The largest packet Inject takes.
constexpr int kMidiLoopbackPacketBytes = 1024;

struct MidiLoopbackControl {
    int32_t version;  // kMidiLoopbackVersion
    // Replaces the devices (names copied; at most 32 of each).
    void (*SetDevices)(const char* const* sources, int sourceCount, const char* const* destinations,
                       int destinationCount);
    // Non-zero: MIDI opened from now on uses the loopback devices.
    void (*Use)(int on);
    // Queues one packet on a source, delivered on the reader thread of the open
    // MIDI to whichever input listens to that source (or dropped). Answers 0,
    // or -1 for an unknown source or a packet of more than
    // kMidiLoopbackPacketBytes bytes.
    int (*Inject)(int source, const uint8_t* bytes, int length);
    // Waits until every injected packet has been delivered or dropped; 0, or
    // -1 when that took longer than timeoutMs.
    int (*Flush)(int timeoutMs);
    // Moves up to capacity bytes sent to a destination into out, oldest first;
    // answers how many.
    int (*TakeSent)(int destination, uint8_t* out, int capacity);
    // Ports open on a source (isSource non-zero) or a destination.
    int (*OpenPorts)(int isSource, int index);
};

typedef MidiLoopbackControl* (*MidiLoopbackFunc)();
