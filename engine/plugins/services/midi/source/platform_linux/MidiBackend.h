#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "com.h"

// The platform's MIDI services as the plug-in uses them: numbered sources
// (inputs) and destinations (outputs) with names, a port per switched-on
// device, sending bytes, and a reader thread of the backend's own that hands
// every packet of input to the read procedure.
class MidiBackend {
public:
    // One packet of input of the plug-in's input index.
    typedef void (*ReadProc)(void* context, int input, const uint8_t* bytes, int length);

    virtual ~MidiBackend() = default;

    virtual int sourceCount() = 0;
    virtual int destinationCount() = 0;
    // False when the endpoint is missing.
    virtual bool sourceName(int source, std::string& name) = 0;
    virtual bool destinationName(int destination, std::string& name) = 0;

    // Creates a port named portName connected from the source, whose input is
    // read as the plug-in's input index. Answers 0 or the platform's error.
    virtual int openInput(int source, const char* portName, int input) = 0;
    virtual void closeInput(int input) = 0;
    // Creates a port named portName connected to the destination.
    virtual int openOutput(int destination, const char* portName, int output) = 0;
    virtual void closeOutput(int output) = 0;
    // Sends bytes (whole messages) through an open output. Answers 0 or an error.
    virtual int send(int output, const uint8_t* bytes, int length) = 0;

    // Starts the reader thread; stop() joins it, after which no read
    // procedure runs.
    virtual void start(ReadProc proc, void* context) = 0;
    virtual void stop() = 0;
};

// The loopback devices when a test asked for them, otherwise the ALSA
// sequencer; null, after a log line, where there is no sequencer.
std::unique_ptr<MidiBackend> createMidiBackend(EffectCommunicator* communicator);

std::unique_ptr<MidiBackend> createAlsaBackend(EffectCommunicator* communicator);
std::unique_ptr<MidiBackend> createLoopbackBackend();
bool loopbackInUse();
// At unload, once no backend is left.
void releaseLoopback();
