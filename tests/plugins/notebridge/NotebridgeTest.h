#pragma once

// The MIDI plug-in and the events service loaded from private copies the way
// the program loads them, the plug-in's loopback devices standing in for the
// controllers, and the events service's callbacks recording what arrives.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EventsServices.h"
#include "MidiLoopback.h"
#include "NotebridgeServices.h"
#include "PluginSandbox.h"
#include "RecordingLogger.h"

// One controller event as the program's callback received it.
struct Received {
    int type;
    int index;
    int value;
    int channel;
    bool operator==(const Received& o) const {
        return type == o.type && index == o.index && value == o.value && channel == o.channel;
    }
};
std::ostream& operator<<(std::ostream& out, const Received& r);

Received note(int index, int value, int channel = 0);
Received control(int index, int value, int channel = 0);

// Bytes written as hexadecimal pairs, blanks between them ignored: "90 24 64".
std::vector<uint8_t> bytes(const std::string& hex);
std::string hex(const std::vector<uint8_t>& bytes);

// The loopback devices of every test: three inputs, the first two of which
// also have an output, and an output of its own.
extern const char* const kSources[3];       // "APC MINI", "Pads", "Keys"
extern const char* const kDestinations[3];  // "APC MINI", "Pads", "OutOnly"

class NotebridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Has the events service take note and control input, which names it the
    // receiver of the MIDI plug-in's input and so opens MIDI.
    void listen();
    // Injects packets into a source, waits for their delivery and has the
    // events service hand them to the callbacks; answers what arrived.
    std::vector<Received> play(int source, const std::vector<std::string>& packets);
    // What was sent to a destination since the last call.
    std::vector<uint8_t> sent(int destination);
    // A file in the test's own folder.
    std::string writeFile(const std::string& name, const std::string& text);
    bool logged(const std::string& part) { return logger->contains(part); }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<PluginSandbox> plugins;
    MidiLoopbackControl* loopback = nullptr;
    EventsService* events = nullptr;
    Notebridge* midi = nullptr;
    std::string folder;
};

// A feedback definition file.
std::string definition(const std::string& names, const std::string& greeting, const std::string& conditions);
