/*
 * Checks how HardwareEventsServiceImpl turns deck cell states into MIDI feedback calls. The
 * fixture fills an events table whose UpdateCellState entry appends each call to gCalls, then
 * builds the service over that table and an Application. Each test maps MIDI controls onto deck
 * cells, drives updateCellState, clearMidiFeedback or initMidiFeedback, and compares the recorded
 * calls with expected ones. TearDown destroys the service before the base fixture detaches its
 * logger and recorder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HardwareEventsTestSupport.h"
#include "model/Application.h"
#include "model/Sequence.h"
#include "services/HardwareEventsServiceImpl.h"

namespace {

// One UpdateCellState call as the events table received it.
struct FeedbackCall {
    // Enum arguments are kept as ints, so expectations are written as plain numbers.
    int state, playState, content, contentType;
    int value;
    long long index;
    int type;
    long long channel, reserved;

    bool operator==(const FeedbackCall& o) const {
        return state == o.state && playState == o.playState && content == o.content &&
               contentType == o.contentType && value == o.value && index == o.index && type == o.type &&
               channel == o.channel && reserved == o.reserved;
    }
};

std::ostream& operator<<(std::ostream& out, const FeedbackCall& c) {
    return out << "{state " << c.state << ", play " << c.playState << ", content " << c.content << ", type "
               << c.contentType << ", event value " << c.value << " index " << c.index << " type " << c.type
               << " channel " << c.channel << " reserved " << c.reserved << "}";
}

// Global because UpdateCellState is a plain function pointer that cannot carry test state.
std::vector<FeedbackCall> gCalls;

void recordFeedback(CellState state, CellPlayState playState, CellContent content, CellContentType contentType,
                    controller_event event) {
    gCalls.push_back({state, playState, content, contentType, event.value, event.index, event.type, event.channel,
                      event.reserved});
}

// The event always has value 0, type 1 and reserved 0 here, and the note becomes its index.
FeedbackCall call(int state, int playState, int content, int contentType, long long note, long long channel) {
    return {state, playState, content, contentType, 0, note, 1, channel, 0};
}

class FeedbackTest : public HardwareEventsTest {
protected:
    void SetUp() override {
        HardwareEventsTest::SetUp();
        gCalls.clear();
        table.UpdateCellState = &recordFeedback;
        wrapper = std::make_unique<HardwareEventsServiceImpl>(&table, application);
    }
    void TearDown() override {
        wrapper.reset();
        HardwareEventsTest::TearDown();
    }
    void mapCell(DeckID deck, unsigned short cell, MidiControl control, MidiChannel channel, int index) {
        application->getDeck(deck).getDeckCellControlMappings()->getControlMapping(cell).setMappingMidi(
            MappingMidi(control, channel, index, 0));
    }

    EventsService table{};
    std::shared_ptr<Application> application = std::make_shared<Application>();
    std::unique_ptr<HardwareEventsServiceImpl> wrapper;
    Sequence first, second;
};

// Only note mappings qualify, whether on a numbered channel or omni.
TEST_F(FeedbackTest, OnlyMappedNotesAreSuitable) {
    EXPECT_TRUE(wrapper->isMappingFeedbackSuitable(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 36, 0)));
    EXPECT_TRUE(wrapper->isMappingFeedbackSuitable(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 0, 0)));
    EXPECT_FALSE(wrapper->isMappingFeedbackSuitable(MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 36, 0)));
    EXPECT_FALSE(wrapper->isMappingFeedbackSuitable(MappingMidi()));
}

TEST_F(FeedbackTest, CellStateReachesTheNoteOfTheCellsMapping) {
    // Deck A's cell 7 is mapped too, so the single call proves that only deck B's mapping is read:
    // note 52 on channel 3, with StateOn, PlayStatePause and ContentOccupied arriving as 2 and
    // ContentTypeVideo as 1.
    mapCell(DECK_B, 7, MIDI_CONTROL_NOTE, static_cast<MidiChannel>(3), 52);
    mapCell(DECK_A, 7, MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 40);
    wrapper->updateCellState(DECK_B, 7, StateOn, PlayStatePause, ContentOccupied, ContentTypeVideo);
    EXPECT_EQ(gCalls, (std::vector<FeedbackCall>{call(2, 2, 2, 1, 52, 3)}));
}

TEST_F(FeedbackTest, CellsWithoutASuitableNoteOrOutsideTheDeckGetNoFeedback) {
    // The cases in order are a controller, note 300 beyond MIDI, unmapped cell 2, and cells -1 and
    // 36 outside a deck's 0 to 35. Each must send nothing, while mapped cell 35 sends one call.
    mapCell(DECK_A, 0, MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 7);
    mapCell(DECK_A, 1, MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 300);  // a broken project file
    mapCell(DECK_A, 35, MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 9);
    struct Case {
        const char* name;
        short cell;
    };
    for (const Case& c : {Case{"controller", 0}, Case{"note beyond MIDI", 1}, Case{"unmapped", 2},
                          Case{"negative cell", -1}, Case{"cell 36", 36}}) {
        wrapper->updateCellState(DECK_A, c.cell, StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
        EXPECT_TRUE(gCalls.empty()) << c.name << ": " << gCalls.size() << " calls";
        gCalls.clear();
    }
    wrapper->updateCellState(DECK_A, 35, StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
    EXPECT_EQ(gCalls.size(), 1u) << "cell 35";
}

TEST_F(FeedbackTest, ClearSwitchesEveryMappedNoteOfBothDecksOff) {
    // Cell 4's controller is skipped. The notes go off in deck order, each as state 1, play 0,
    // content 1 and type 0. Omni arrives as channel 16, where MIDI_CHANNEL_1 arrives as 0.
    mapCell(DECK_A, 3, MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 40);
    mapCell(DECK_A, 4, MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 41);
    mapCell(DECK_B, 0, MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 60);
    wrapper->clearMidiFeedback();
    EXPECT_EQ(gCalls, (std::vector<FeedbackCall>{call(1, 0, 1, 0, 40, 0), call(1, 0, 1, 0, 60, 16)}));
}

// Each deck lights the cells of the bank it shows, not those of bank 0.
TEST_F(FeedbackTest, InitShowsTheContentOfEachDecksOwnBank) {
    mapCell(DECK_A, 3, MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 40);
    mapCell(DECK_B, 3, MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 50);
    DeckCellSequenceMappings& grid = application->getDeckCellSequenceMappings();
    // The grid holds sequences at bank 3 and at bank 0 of cell 3, so each deck's content shows
    // which bank it read.
    grid.mapSequence(3, 3, &first);
    grid.mapSequence(0, 3, &second);
    struct Case {
        const char* name;
        int bankA, bankB;
        int contentA, contentB;
    };
    const Case cases[] = {
        {"A on bank 3, B on bank 5", 3, 5, ContentOccupied, ContentEmpty},
        {"A on bank 5, B on bank 3", 5, 3, ContentEmpty, ContentOccupied},
        {"both on bank 0", 0, 0, ContentOccupied, ContentOccupied},
        {"A on bank 15, B on bank 1", 15, 1, ContentEmpty, ContentEmpty},
        {"banks out of range show empty", -1, 16, ContentEmpty, ContentEmpty},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        wrapper->initMidiFeedback(c.bankA, c.bankB);
        std::vector<FeedbackCall> expected = {call(0, 0, c.contentA, 0, 40, 0), call(0, 0, c.contentB, 0, 50, 0)};
        EXPECT_EQ(gCalls, expected) << c.name;
    }
    // The logger spans the whole loop. Only the last case, with banks -1 and 16, logs errors, one
    // per bank, and those banks read as empty.
    EXPECT_EQ(logger->userErrors().size(), 2u) << "one line per bank out of range";
}

}  // namespace
