/*
 * Exercises the real 'EVNT' plug-in loaded beside a fake 'MIDI' plug-in whose entries record into
 * FakeMidiRecorder. SetUp installs the recorder, builds and initializes the service, then takes
 * the events table that init handed to the MIDI plug-in through SetEventManager. Tests inject
 * input through that table as a MIDI plug-in would, and read what was posted from the base
 * fixture's recorder after processEvents polls. Feedback tests instead inspect the MIDI calls the
 * recorder saw. A second fixture loads the events plug-in with no MIDI plug-in at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeMidiRecorder.h"
#include "HardwareEventsTestSupport.h"
#include "model/Application.h"
#include "model/Sequence.h"
#include "services/HardwareEventsServiceImpl.h"

namespace {

// The 'EVNT' plug-in loaded through the registry beside a fake 'MIDI' plug-in;
// input is injected through the table the events service hands the MIDI plug-in.
class EventsPluginTest : public HardwareEventsTest {
protected:
    void SetUp() override {
        HardwareEventsTest::SetUp();
        if (!plugins.missing.empty()) GTEST_SKIP() << "not built: " << plugins.missing;
        ASSERT_NE(plugins.events, nullptr) << "'EVNT' not bound";
        ASSERT_NE(plugins.midi, nullptr) << "fake 'MIDI' not bound";
        // The recorder is a process-wide singleton, so it is reset before install and before init,
        // leaving only this test's calls in it.
        FakeMidiRecorder::get().reset();
        FakeMidiRecorder::install(plugins.midi);
        wrapper = std::make_unique<HardwareEventsServiceImpl>(plugins.events, application);
        wrapper->init();
        // init must have passed the events table itself to the MIDI plug-in; input stays null
        // until that call.
        input = FakeMidiRecorder::get().eventManager();
        ASSERT_EQ(input, plugins.events) << "the MIDI plug-in was not given the events table";
    }
    void TearDown() override {
        wrapper.reset();
        HardwareEventsTest::TearDown();
    }

    EventsPlugins plugins{true};
    std::shared_ptr<Application> application = std::make_shared<Application>();
    std::unique_ptr<HardwareEventsServiceImpl> wrapper;
    EventsService* input = nullptr;
};

TEST_F(EventsPluginTest, AnswersEvntWithAFilledTable) {
    EXPECT_EQ(plugins.events->head.version, kServiceTableVersion);
    EXPECT_NE(plugins.events->head.communicator, nullptr);
    // After init the MIDI plug-in has seen exactly one call, SetEventManager; StartMIDI is not
    // among them.
    EXPECT_EQ(FakeMidiRecorder::get().callNames(), std::vector<std::string>{"SetEventManager"});
}

TEST_F(EventsPluginTest, InjectedInputIsPostedOnlyWhenPolledAndInOrder) {
    // Posting only queues. Nothing reaches the recorder until processEvents delivers the four in
    // posting order and empties the queue, so the second poll posts nothing.
    input->PostMIDINote(60, 100, 0);
    input->PostMIDIControl(7, 64, 2);
    input->PostDMXValue(0, 0);
    input->PostMIDINote(60, 0, 0);  // a note-off, as the MIDI plug-in passes it
    EXPECT_EQ(recorder->count(), 0u) << "delivered before the poll";
    wrapper->processEvents();
    std::vector<PostedInput> expected = {
        {MidiPressed, 0, 0, 60, 100},
        {MidiPressed, 1, 2, 7, 64},
        {DmxPressed, -1, 0, 1, 0},
        {MidiReleased, 0, 0, 60, 0},
    };
    EXPECT_EQ(recorder->take(), expected);
    wrapper->processEvents();
    EXPECT_EQ(recorder->count(), 0u) << "delivered twice";
}

TEST_F(EventsPluginTest, ChannelFilterAppliesToInjectedNotes) {
    struct Case {
        const char* name;
        bool filter;
        int channelValue;
        int channel;
        bool posted;
    };
    // channelValue counts from 1 as the preferences store it, so filter 10 passes notes on channel
    // 9 only. With the filter off, the stored channel is ignored.
    const Case cases[] = {
        {"filter on channel 1, note on channel 0", true, 1, 0, true},
        {"filter on channel 1, note on channel 1", true, 1, 1, false},
        {"filter on channel 10, note on channel 9", true, 10, 9, true},
        {"filter on channel 10, note on channel 15", true, 10, 15, false},
        {"any channel, note on channel 15", false, 1, 15, true},
        {"any channel, note on channel 0", false, 10, 0, true},
    };
    for (const Case& c : cases) {
        application->setMidiChannel(c.filter, c.channelValue);
        input->PostMIDINote(36, 127, c.channel);
        wrapper->processEvents();
        std::vector<PostedInput> expected;
        if (c.posted) expected.push_back({MidiPressed, 0, c.channel, 36, 127});
        EXPECT_EQ(recorder->take(), expected) << c.name;
    }
}

TEST_F(EventsPluginTest, InputOutsideWhatMidiAndDmxCarryIsDropped) {
    // Only the last post survives. Notes and controllers need number and value in 0..127 and
    // channel in 0..15; DMX needs index 0..511 and level 0..255. Index 511 is posted as channel
    // 512.
    input->PostMIDINote(128, 1, 0);
    input->PostMIDINote(-1, 1, 0);
    input->PostMIDINote(1, 128, 0);
    input->PostMIDINote(1, 1, 16);
    input->PostMIDIControl(1, -1, 0);
    input->PostMIDIControl(1, 1, -1);
    input->PostDMXValue(512, 1);
    input->PostDMXValue(-1, 1);
    input->PostDMXValue(3, 256);
    input->PostDMXValue(511, 255);
    wrapper->processEvents();
    EXPECT_EQ(recorder->take(), (std::vector<PostedInput>{{DmxPressed, -1, 0, 512, 255}}));
}

TEST_F(EventsPluginTest, AFullQueueKeepsTheOldestEvents) {
    // 5000 notes overflow the queue. ProcessEvents returns the 4096 delivered, which are the first
    // 4096 posted, and the rest are discarded. The last kept is i = 4095: note 4095 % 128 = 127,
    // velocity 1 + 4095 % 127 = 32.
    for (int i = 0; i < 5000; ++i) input->PostMIDINote(i % 128, 1 + i % 127, 0);
    EXPECT_EQ(plugins.events->ProcessEvents(), 4096);
    std::vector<PostedInput> posted = recorder->take();
    ASSERT_EQ(posted.size(), 4096u);
    EXPECT_EQ(posted.front(), (PostedInput{MidiPressed, 0, 0, 0, 1}));
    EXPECT_EQ(posted.back(), (PostedInput{MidiPressed, 0, 0, 4095 % 128, 1 + 4095 % 127}));
}

TEST_F(EventsPluginTest, NothingIsDeliveredAfterStop) {
    // Stop discards even the note queued before it. It detaches the MIDI plug-in with
    // SetEventManager(null) and calls StopMIDI. Afterwards SetMIDICallback returns -1, and neither
    // feedback nor a second stop adds a MIDI call.
    input->PostMIDINote(60, 100, 0);
    wrapper->stop();
    input->PostMIDINote(61, 100, 0);
    wrapper->processEvents();
    EXPECT_EQ(recorder->count(), 0u);
    EXPECT_EQ(FakeMidiRecorder::get().callNames(),
              (std::vector<std::string>{"SetEventManager", "SetEventManager(null)", "StopMIDI"}));
    EXPECT_EQ(plugins.events->SetMIDICallback(&MIDINoteCallback, 1, 0, 0, 255, 255), -1);
    wrapper->updateCellState(DECK_A, 0, StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
    wrapper->stop();
    EXPECT_EQ(FakeMidiRecorder::get().callNames().size(), 3u) << "feedback or a second stop reached MIDI";
}

// Set by the test before any delivery, so stopFromCallback can call Stop on this table from inside
// one.
EventsService* gStoppingTable = nullptr;
int gStoppingCalls = 0;

void stopFromCallback(const controller_event&, void*) {
    ++gStoppingCalls;
    gStoppingTable->Stop();
}

// A listener may end the service while its event is being delivered: the
// delivery ends there without waiting for itself.
TEST_F(EventsPluginTest, StopInsideACallbackEndsTheDelivery) {
    gStoppingTable = plugins.events;
    gStoppingCalls = 0;
    ASSERT_EQ(plugins.events->SetMIDICallback(&stopFromCallback, kControllerEventNote, 0, 0, 255, 255), 0);
    input->PostMIDINote(1, 1, 0);
    input->PostMIDINote(2, 1, 0);
    // ProcessEvents returns the number delivered: 1 of the 2 queued.
    EXPECT_EQ(plugins.events->ProcessEvents(), 1);
    EXPECT_EQ(gStoppingCalls, 1);
}

TEST_F(EventsPluginTest, FeedbackReachesTheMidiPluginFollowedByAFeedbackPass) {
    auto& cells = *application->getDeckA().getDeckCellControlMappings();
    // Deck A cell 3 is note 53 on channel 4, deck B cell 3 is note 83 on omni, and deck B cell 4
    // is a controller. Mapping the sequence at (2, 3) makes cell 3 of bank 2 occupied. The reset
    // then drops any calls made while mapping.
    cells.getControlMapping(3).setMappingMidi(MappingMidi(MIDI_CONTROL_NOTE, static_cast<MidiChannel>(4), 53, 0));
    application->getDeckB().getDeckCellControlMappings()->getControlMapping(3).setMappingMidi(
        MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 83, 0));
    application->getDeckB().getDeckCellControlMappings()->getControlMapping(4).setMappingMidi(
        MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 20, 0));
    Sequence sequence;
    application->getDeckCellSequenceMappings().mapSequence(2, 3, &sequence);
    FakeMidiRecorder::get().reset();

    // Shows bank 2 on deck A and bank 0 on deck B, sending each note-mapped cell's current state.
    // clearMidiFeedback later sends StateOff and ContentEmpty to the same cells. The controller at
    // deck B cell 4 appears in no call, neither here nor on its update.
    wrapper->initMidiFeedback(2, 0);
    wrapper->updateCellState(DECK_A, 3, StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
    wrapper->updateCellState(DECK_B, 4, StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
    wrapper->clearMidiFeedback();

    using Cell = FakeMidiRecorder::CellCall;
    // Omni arrives as channel 16 and channel 4 as 4; every event has type 1 and value 0.
    std::vector<Cell> expected = {
        {0, 0, ContentOccupied, 0, 0, 53, 1, 4},  // deck A shows bank 2, which holds the sequence
        {0, 0, ContentEmpty, 0, 0, 83, 1, 16},    // deck B shows bank 0
        {StateOn, PlayStateRun, ContentOccupied, 0, 0, 53, 1, 4},
        {StateOff, 0, ContentEmpty, 0, 0, 53, 1, 4},
        {StateOff, 0, ContentEmpty, 0, 0, 83, 1, 16},
    };
    EXPECT_EQ(FakeMidiRecorder::get().cellCalls(), expected);
    std::vector<std::string> names = FakeMidiRecorder::get().callNames();
    // Each UpdateCellState is followed by its own UpdateFeedback, so the names alternate and there
    // are twice as many names as cell calls.
    ASSERT_EQ(names.size(), 2 * expected.size());
    for (size_t i = 0; i < names.size(); i += 2) {
        EXPECT_EQ(names[i], "UpdateCellState") << i;
        EXPECT_EQ(names[i + 1], "UpdateFeedback") << i;
    }
}

TEST_F(EventsPluginTest, FeedbackForAControlNoControllerHasIsDropped) {
    FakeMidiRecorder::get().reset();
    struct Case {
        const char* name;
        int type;
        long long index, channel;
        int state;
    };
    // Each case goes straight into the events table. Notes outside 0..127, channel 17, type 3 and
    // states 3 and -1 each reach no MIDI entry, although channel 16 passes as omni in the test
    // above.
    const Case cases[] = {
        {"note 128", 1, 128, 0, 1}, {"negative note", 1, -1, 0, 1}, {"channel 17", 1, 5, 17, 1},
        {"type 3", 3, 5, 0, 1},     {"state 3", 1, 5, 0, 3},        {"state -1", 1, 5, 0, -1},
    };
    for (const Case& c : cases) {
        controller_event event{};
        event.type = c.type;
        event.index = c.index;
        event.channel = c.channel;
        plugins.events->UpdateCellState(static_cast<CellState>(c.state), PlayStateUndefined, ContentEmpty,
                                        ContentTypeUndefined, event);
        EXPECT_TRUE(FakeMidiRecorder::get().callNames().empty()) << c.name;
    }
}

// Without a MIDI plug-in, input still flows and feedback goes nowhere.
class EventsWithoutMidiTest : public HardwareEventsTest {
protected:
    EventsPlugins plugins{false};
    std::shared_ptr<Application> application = std::make_shared<Application>();
};

// The feedback calls must complete without effect, while DMX slot 9 still posts as channel 10.
TEST_F(EventsWithoutMidiTest, FeedbackDoesNothingAndInputStillArrives) {
    if (!plugins.missing.empty()) GTEST_SKIP() << "not built: " << plugins.missing;
    ASSERT_NE(plugins.events, nullptr);
    HardwareEventsServiceImpl wrapper(plugins.events, application);
    wrapper.init();
    application->getDeckA().getDeckCellControlMappings()->getControlMapping(0).setMappingMidi(
        MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 10, 0));
    wrapper.initMidiFeedback(0, 1);
    wrapper.updateCellState(DECK_A, 0, StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
    wrapper.clearMidiFeedback();
    plugins.events->PostDMXValue(9, 17);
    wrapper.processEvents();
    EXPECT_EQ(recorder->take(), (std::vector<PostedInput>{{DmxPressed, -1, 0, 10, 17}}));
    wrapper.stop();
}

}  // namespace
