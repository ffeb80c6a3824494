#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RecordingLogger.h"
#include "EventsServices.h"
#include "NotebridgeServices.h"
#include "PluginSandbox.h"
#include "core/CEffectRegistry.h"
#include "core/Event.h"
#include "core/EventBus.h"
#include "core/EventListener.h"
#include "core/HostFunctions.h"
#include "core/LoggerServiceWrapper.h"
#include "core/Trace.h"
#include "model/MappingDmx.h"
#include "model/MappingMidi.h"

// One posted MIDI or DMX event as a listener saw it.
struct PostedInput {
    Signal signal;
    int control;  // MIDI control kind; -1 for DMX
    int channel;  // MIDI channel 0..15, or the DMX universe
    int index;    // note, controller or DMX channel
    int value;

    bool operator==(const PostedInput& o) const {
        return signal == o.signal && control == o.control && channel == o.channel && index == o.index &&
               value == o.value;
    }
};

inline std::ostream& operator<<(std::ostream& out, const PostedInput& p) {
    return out << "{signal " << static_cast<int>(p.signal) << ", control " << p.control << ", channel " << p.channel
               << ", index " << p.index << ", value " << p.value << "}";
}

// Records the MIDI and DMX events posted on the bus.
class InputRecorder : public EventListener {
public:
    Signal* getSubscribedSignals() override {
        static Signal signals[] = {MidiPressed, MidiReleased, DmxPressed, DmxReleased};
        subscribedSignalsCount = 4;
        return signals;
    }
    void receiveEvent(std::shared_ptr<Event> event) override {
        PostedInput posted{event->getSignal(), -2, -2, -2, -2};
        if (auto midi = dynamic_cast<GenericEvent<MappingMidi>*>(event.get())) {
            const MappingMidi& m = midi->getData();
            posted = {event->getSignal(), m.getControl(), m.getChannel(), m.getControlIndex(), m.getValue()};
        } else if (auto dmx = dynamic_cast<GenericEvent<MappingDmx>*>(event.get())) {
            const MappingDmx& d = dmx->getData();
            posted = {event->getSignal(), -1, d.getUniverse(), d.getControlIndex(), d.getValue()};
        }
        std::lock_guard<std::mutex> guard(mutex);
        received.push_back(posted);
    }
    std::vector<PostedInput> take() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<PostedInput> out;
        out.swap(received);
        return out;
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(mutex);
        return received.size();
    }

private:
    std::mutex mutex;
    std::vector<PostedInput> received;
};

// A logger behind Trace and an input recorder on the bus for the life of a test.
class HardwareEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        T_StaticSingleton<EventBus>::Instance().addListener(recorder);
    }
    void TearDown() override {
        T_StaticSingleton<EventBus>::Instance().removeListener(recorder);
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<InputRecorder> recorder = std::make_shared<InputRecorder>();
};

// A private plug-ins folder holding the built 'EVNT' plug-in and, when asked,
// the fake 'MIDI' plug-in, and the registry that loaded them.
class EventsPlugins : public PluginSandbox {
public:
    explicit EventsPlugins(bool withMidi)
        : PluginSandbox(withMidi ? std::vector<std::string>{"events.so", HWEVENTS_FAKE_PLUGIN_DIR "hwevents_fake_midi.so"}
                                 : std::vector<std::string>{"events.so"}),
          events(static_cast<EventsService*>(service(kServiceEvents))),
          midi(static_cast<Notebridge*>(service(kServiceMidi))) {}

    EventsService* events = nullptr;
    Notebridge* midi = nullptr;
};
