/*
 * Checks the hardware events service against an EventsService table whose entries are replaced by
 * recording functions, and drives the note and DMX callbacks directly. SetUp fills the table,
 * builds the service over it and a shared Application, and calls init, so every test starts after
 * the registrations. The recording functions write into file-level globals that SetUp clears.
 * Posted input is read from the base fixture's recorder, whose take() also empties it, and log
 * lines are read from its logger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HardwareEventsTestSupport.h"
#include "model/Application.h"
#include "services/HardwareEventsServiceImpl.h"

namespace {

// One call to a Set...Callback entry: the entry name, the function pointer passed and the five
// integer arguments in call order. Equality compares the pointer itself, so another callback with
// the same arguments does not match.
struct Registration {
    std::string entry;
    ControllerEventCallback callback;
    std::vector<int> arguments;
    bool operator==(const Registration& o) const {
        return entry == o.entry && callback == o.callback && arguments == o.arguments;
    }
};

// Shared by every test and filled in call order by recordMidi and recordDmx; SetUp clears it and
// both counters, so each test sees only its own init.
std::vector<Registration> gRegistrations;
int gProcessCalls = 0;
int gStopCalls = 0;

int recordMidi(ControllerEventCallback callback, int type, int a, int b, int c, int d) {
    gRegistrations.push_back({"SetMIDICallback", callback, {type, a, b, c, d}});
    return 0;
}
int recordDmx(ControllerEventCallback callback, int type, int a, int b, int c, int d) {
    gRegistrations.push_back({"SetDMXCallback", callback, {type, a, b, c, d}});
    return 0;
}
int countProcess() { return ++gProcessCalls, 0; }
void countStop() { ++gStopCalls; }

// Builds a zero-initialized event and sets four fields. value is cast to uint8_t, so 200 stays
// 200, but a value above 255 would wrap before the callback sees it.
controller_event makeEvent(int type, long long index, int channel, int value) {
    controller_event event{};
    event.type = type;
    event.index = index;
    event.channel = channel;
    event.value = static_cast<uint8_t>(value);
    return event;
}

class CallbackTest : public HardwareEventsTest {
protected:
    void SetUp() override {
        HardwareEventsTest::SetUp();
        gRegistrations.clear();
        gProcessCalls = gStopCalls = 0;
        // table is value-initialized, so every entry other than these four stays null.
        table.SetMIDICallback = &recordMidi;
        table.SetDMXCallback = &recordDmx;
        table.ProcessEvents = &countProcess;
        table.Stop = &countStop;
        wrapper = std::make_unique<HardwareEventsServiceImpl>(&table, application);
        wrapper->init();
    }
    void TearDown() override {
        wrapper.reset();
        HardwareEventsTest::TearDown();
    }

    EventsService table{};
    std::shared_ptr<Application> application = std::make_shared<Application>();
    std::unique_ptr<HardwareEventsServiceImpl> wrapper;
};

TEST_F(CallbackTest, InitRegistersNoteControlAndDmxCallbacksInOrder) {
    // init must make exactly three registrations, in this order: notes (type 1) and controllers
    // (type 2) both to MIDINoteCallback, then DMX (type 10) to DMXCallback.
    std::vector<Registration> expected = {
        {"SetMIDICallback", &MIDINoteCallback, {1, 0, 0, 255, 255}},
        {"SetMIDICallback", &MIDINoteCallback, {2, 1, 0, 255, 255}},
        {"SetDMXCallback", &DMXCallback, {10, 2, 0, 512, 0}},
    };
    ASSERT_EQ(gRegistrations.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(gRegistrations[i] == expected[i]) << "registration " << i;
}

TEST_F(CallbackTest, StopAndProcessEventsReachTheTable) {
    wrapper->processEvents();
    wrapper->processEvents();
    wrapper->stop();
    EXPECT_EQ(gProcessCalls, 2);
    EXPECT_EQ(gStopCalls, 1);
}

TEST_F(CallbackTest, MidiEventsBecomePressOrReleaseAfterTheChannelFilter) {
    struct Case {
        const char* name;
        bool filter;
        int channelValue;  // 1..16, as the preferences store it
        controller_event event;
        std::vector<PostedInput> expected;
    };
    // Each expected entry reads {kind, 0 for note or 1 for controller, channel, number, value}.
    // With the filter on, channelValue counts from 1 and only channel channelValue - 1 passes, so
    // 16 passes channel 15 and drops 0. Number, channel and value must lie in 0..127, 0..15 and
    // 0..127, and a value of 0 posts MidiReleased for notes and controllers alike.
    const Case cases[] = {
        {"note on, no filter", false, 0, makeEvent(1, 60, 5, 100), {{MidiPressed, 0, 5, 60, 100}}},
        {"filter on channel 1 passes channel 0", true, 1, makeEvent(1, 36, 0, 90), {{MidiPressed, 0, 0, 36, 90}}},
        {"filter on channel 1 drops channel 1", true, 1, makeEvent(1, 36, 1, 90), {}},
        {"filter on channel 16 passes channel 15", true, 16, makeEvent(1, 1, 15, 2), {{MidiPressed, 0, 15, 1, 2}}},
        {"filter on channel 16 drops channel 0", true, 16, makeEvent(1, 1, 0, 2), {}},
        {"no filter passes every channel", false, 3, makeEvent(2, 7, 12, 1), {{MidiPressed, 1, 12, 7, 1}}},
        {"note velocity 0 releases", false, 0, makeEvent(1, 60, 0, 0), {{MidiReleased, 0, 0, 60, 0}}},
        {"controller value 0 releases", false, 0, makeEvent(2, 64, 9, 0), {{MidiReleased, 1, 9, 64, 0}}},
        {"controller value 127 presses", false, 0, makeEvent(2, 0, 0, 127), {{MidiPressed, 1, 0, 0, 127}}},
        {"note 127 is the highest", false, 0, makeEvent(1, 127, 0, 1), {{MidiPressed, 0, 0, 127, 1}}},
        {"note 128 is dropped", false, 0, makeEvent(1, 128, 0, 1), {}},
        {"negative note is dropped", false, 0, makeEvent(1, -1, 0, 1), {}},
        {"channel 16 is dropped", false, 0, makeEvent(1, 10, 16, 1), {}},
        {"negative channel is dropped", false, 0, makeEvent(1, 10, -1, 1), {}},
        {"value above 127 is dropped", false, 0, makeEvent(1, 10, 0, 200), {}},
        {"type 0 is dropped", false, 0, makeEvent(0, 10, 0, 1), {}},
        {"DMX type is not a MIDI event", false, 0, makeEvent(10, 10, 0, 1), {}},
    };
    for (const Case& c : cases) {
        // Each case sets the filter afresh and take() empties the recorder, so no case leaks into
        // the next.
        application->setMidiChannel(c.filter, c.channelValue);
        MIDINoteCallback(c.event, nullptr);
        EXPECT_EQ(recorder->take(), c.expected) << c.name;
    }
}

TEST_F(CallbackTest, UnhandledEventTypeIsLogged) {
    // Type 3 yields exactly one user log line with this text and posts nothing.
    MIDINoteCallback(makeEvent(3, 10, 0, 1), nullptr);
    std::vector<std::string> logs = logger->userLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "event type not handled");
    EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(CallbackTest, DmxLevelsBecomeDmxPressedOnChannelsFromOne) {
    struct Case {
        const char* name;
        long long index;
        int value;
        std::vector<PostedInput> expected;
    };
    // DMX posts carry -1 as the kind field and channel 0. Slot index 0..511 becomes channel index
    // + 1, and a level of 0 is posted like any other.
    const Case cases[] = {
        {"index 0 is channel 1", 0, 200, {{DmxPressed, -1, 0, 1, 200}}},
        {"level 0 still posts", 4, 0, {{DmxPressed, -1, 0, 5, 0}}},
        {"index 511 is channel 512", 511, 255, {{DmxPressed, -1, 0, 512, 255}}},
        {"index 512 is dropped", 512, 1, {}},
        {"negative index is dropped", -1, 1, {}},
    };
    for (const Case& c : cases) {
        DMXCallback(makeEvent(kControllerEventDmx, c.index, 0, c.value), nullptr);
        EXPECT_EQ(recorder->take(), c.expected) << c.name;
    }
}

TEST_F(CallbackTest, WithoutTheEventsServiceEveryCallDoesNothingAndLogsOnce) {
    HardwareEventsServiceImpl missing(nullptr, application);
    missing.init();
    missing.processEvents();
    missing.updateCellState(DECK_A, 0, StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
    missing.clearMidiFeedback();
    missing.initMidiFeedback(0, 1);
    missing.stop();
    // One user error across all six calls, not one per call.
    EXPECT_EQ(logger->userErrors().size(), 1u);
}

}  // namespace
