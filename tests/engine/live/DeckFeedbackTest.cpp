// The deck controllers' cell lights and preview sizes.

#include <gtest/gtest.h>

#include "LiveWorld.h"
#include "controllers/ControllerEvents.h"
#include "model/Application.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappingEvent.h"
#include "model/DeckCellSequenceMappings.h"

namespace {

// Drives one DECK_B controller of 300 x 200 directly through send rather than the bus, because
// wire is never called. Its cell feedback lands in the RecordingHardwareEvents that
// LiveTest::SetUp installs, and each test reads that recorder through calls and compares each
// entry with expectCall.
typedef RecordingHardwareEvents::Call Call;

class DeckFeedbackTest : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        deck = std::make_shared<DeckPlaybackController>(DECK_B, 300, 200);
        // The deck enters performance mode before any test event; clearing the recorder afterwards
        // means each test counts only the calls its own events cause.
        deck->receiveEvent(std::make_shared<Event>(PerformanceModeEntered));
        feedback->clear();
    }
    void TearDown() override {
        // The close reaches the deck while it still exists, before LiveTest::TearDown unmaps every
        // cell and frees the sequences.
        deck->receiveEvent(std::make_shared<Event>(ApplicationClosing));
        deck.reset();
        LiveTest::TearDown();
    }
    void send(const std::shared_ptr<Event>& event) { deck->receiveEvent(event); }
    template <typename E>
    std::shared_ptr<E> forDeck(std::shared_ptr<E> event) {
        // Tags the event as meant for DECK_B; OtherDecksEventsAreIgnored shows that a DECK_A tag
        // produces no feedback.
        return ControllerEvents::forComponent(event, DECK_B);
    }
    std::shared_ptr<Event> playCommand(PlayStates state) {
        // A play-state command for this deck; the pair's second value is fixed at 0.
        return forDeck(std::make_shared<GenericPairEvent<PlayStates, short>>(DeckPreviewPlayCommand, state, 0));
    }

    std::shared_ptr<DeckPlaybackController> deck;
};

// Checks one recorded call field by field; the deck must be DECK_B, and name prefixes each failure
// message so a failing table row can be identified.
void expectCall(const Call& actual, short cell, CellState state, CellPlayState playState, CellContent content,
                const std::string& name) {
    EXPECT_EQ(actual.deck, DECK_B) << name;
    EXPECT_EQ(actual.cell, cell) << name << ": cell";
    EXPECT_EQ(actual.state, state) << name << ": state";
    EXPECT_EQ(actual.playState, playState) << name << ": play state";
    EXPECT_EQ(actual.content, content) << name << ": content";
}

// Bank 2 has a sequence at cell 7 only. With no earlier cell lit, the first trigger's off call
// names cell -1; the second switches 7 off and reports 8 as off and empty, because nothing is
// mapped there.
TEST_F(DeckFeedbackTest, TriggerSwitchesThePreviousCellOffAndLightsTheNewOne) {
    mapSolid(2, 7, {"00FF00"});
    send(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 2, 7));
    send(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 2, 8));
    auto calls = feedback->calls();
    ASSERT_EQ(calls.size(), 4u);
    expectCall(calls[0], -1, StateOff, PlayStateUndefined, ContentUndefined, "first trigger: cell -1 off");
    expectCall(calls[1], 7, StateOn, PlayStateUndefined, ContentOccupied, "first trigger: mapped cell lit");
    expectCall(calls[2], 7, StateOff, PlayStateUndefined, ContentUndefined, "second trigger: previous off");
    expectCall(calls[3], 8, StateOff, PlayStateUndefined, ContentEmpty, "second trigger: empty cell");
}

TEST_F(DeckFeedbackTest, TheHeldCellTakesTheSequenceItIsGivenAndNoOtherCellTriggers) {
    // A default mapping event tells the deck that the cell grid changed; like every other event
    // here it goes straight to the deck.
    auto gridChanged = [&] { send(std::make_shared<DeckCellSequenceMappingEvent>()); };
    send(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 0, 3));
    feedback->clear();
    // Cell 3 of bank 0 is held, triggered and not yet released, so mapping cell 4 must neither
    // light nor trigger anything.
    mapSolid(0, 4, {"00FF00"});
    gridChanged();
    EXPECT_TRUE(feedback->calls().empty()) << "another cell given a sequence";

    Sequence* given = mapSolid(0, 3, {"0000FF"});
    gridChanged();
    auto calls = feedback->calls();
    ASSERT_EQ(calls.size(), 2u) << "the held cell is triggered again";
    expectCall(calls[0], 3, StateOff, PlayStateUndefined, ContentUndefined, "the cell's old state off");
    expectCall(calls[1], 3, StateOn, PlayStateUndefined, ContentOccupied, "the cell lit with its sequence");
    feedback->clear();
    // A grid change that leaves the held cell's sequence as it was produces no calls.
    gridChanged();
    EXPECT_TRUE(feedback->calls().empty()) << "the same sequence is not loaded again";

    application->getDeckCellSequenceMappings().mapSequence(0, 3, nullptr);
    gridChanged();
    calls = feedback->calls();
    ASSERT_EQ(calls.size(), 2u) << "the cell emptied empties the deck";
    // Only the second of the two calls is checked: the emptied cell is reported off with empty
    // content.
    expectCall(calls[1], 3, StateOff, PlayStateUndefined, ContentEmpty, "the cell shown empty");

    send(std::make_shared<DeckCellEvent>(DeckCellReleased, DECK_B, 0, 3));
    // Clearing after the release drops the release's own off call, so the check below sees only
    // what the remapping causes.
    feedback->clear();
    application->getDeckCellSequenceMappings().mapSequence(0, 3, given);
    gridChanged();
    EXPECT_TRUE(feedback->calls().empty()) << "a released cell is not the deck's any more";
}

TEST_F(DeckFeedbackTest, OtherDecksEventsAreIgnored) {
    send(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_A, 0, 1));
    send(ControllerEvents::forComponent(std::make_shared<GenericEvent<int>>(DeckBankChanged, 1), DECK_A));
    EXPECT_TRUE(feedback->calls().empty());
}

TEST_F(DeckFeedbackTest, PlayStateFeedbackUsesTheDecksCurrentBank) {
    // Cell 5 holds a sequence in bank 3 only; bank 0's cell 5 is empty.
    mapSolid(3, 5, {"00FF00"});
    // Bank 0's cell 5 is empty, so the ContentOccupied expected below is only possible if the
    // feedback looks in bank 3.
    send(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 3, 5));
    struct Case {
        PlayStates state;
        CellState cellState;
        CellPlayState playState;
        const char* name;
    } cases[] = {{PLAY_STATE_LOOP, StateOn, PlayStateRun, "loop"},
                 {PLAY_STATE_PLAY, StateOn, PlayStateRun, "play"},
                 {PLAY_STATE_PLAY_TO_LAST_FRAME, StateOn, PlayStateRun, "play to last frame"},
                 {PLAY_STATE_PAUSE, StateOff, PlayStatePause, "pause"},
                 {PLAY_STATE_STOP, StateOff, PlayStateUndefined, "stop"}};
    // Commands run one after another on the same deck, each with a fresh recorder. Running states
    // light the cell with PlayStateRun, pause turns it off with PlayStatePause, and stop turns it
    // off with no play state.
    for (const Case& c : cases) {
        feedback->clear();
        send(playCommand(c.state));
        auto calls = feedback->calls();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        expectCall(calls[0], 5, c.cellState, c.playState, ContentOccupied, c.name);
    }
}

TEST_F(DeckFeedbackTest, BankChangeSendsAllThirtySixCellsInOrder) {
    // Cells 0 and 35 are the first and last of the bank's 36, so the order check below covers both
    // ends.
    mapSolid(4, 0, {"FF0000"});
    mapSolid(4, 35, {"FF0000"});
    send(forDeck(std::make_shared<GenericEvent<int>>(DeckBankChanged, 4)));
    auto calls = feedback->calls();
    ASSERT_EQ(calls.size(), 36u);
    for (int cell = 0; cell < 36; ++cell) {
        bool mapped = cell == 0 || cell == 35;
        // Mapped cells come back with StateUndefined rather than StateOn, and unmapped cells come
        // back off and empty; indexing calls by cell ties the call order to the cell number.
        expectCall(calls[cell], static_cast<short>(cell), mapped ? StateUndefined : StateOff, PlayStateUndefined,
                   mapped ? ContentOccupied : ContentEmpty, "bank 4 cell " + std::to_string(cell));
    }
    // The bank shown is the one later play-state feedback looks in.
    send(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 4, 35));
    feedback->clear();
    // Only bank 4 has anything mapped, so occupied content on the pause feedback shows the lookup
    // used bank 4 and not bank 0.
    send(playCommand(PLAY_STATE_PAUSE));
    ASSERT_EQ(feedback->calls().size(), 1u);
    EXPECT_EQ(feedback->calls()[0].content, ContentOccupied);
}

TEST_F(DeckFeedbackTest, ReleaseSwitchesTheCellOff) {
    mapSolid(0, 3, {"FF0000"});
    send(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 0, 3));
    feedback->clear();
    send(std::make_shared<DeckCellEvent>(DeckCellReleased, DECK_B, 0, 3));
    auto calls = feedback->calls();
    ASSERT_EQ(calls.size(), 1u);
    // Releasing sends exactly one call for the cell, off with content undefined, and none for any
    // other cell.
    expectCall(calls[0], 3, StateOff, PlayStateUndefined, ContentUndefined, "release");
}

// Each case is frame W x H, preview pw x ph, then the expected size. 400 x 200 in 300 x 200 scales
// by the smaller ratio, 0.75, to 300 x 150. 302 x 100 in 151 x 100 halves to 151 x 50, yet the
// expected width is 148, the multiple of four below 151. 100 x 100 in 300 x 200 is enlarged by 2
// to 200 x 200.
TEST(DeckPreviewFit, KeepsTheFramesProportions) {
    struct Case {
        int W, H, pw, ph, width, height;
    } cases[] = {{400, 200, 300, 200, 300, 150},
                 {400, 200, 300, 100, 200, 100},
                 {200, 400, 300, 200, 100, 200},
                 {302, 100, 151, 100, 148, 50},
                 {100, 100, 300, 200, 200, 200}};
    for (const Case& c : cases) {
        int width = 0, height = 0;
        DeckPlaybackController::fitPreview(c.W, c.H, c.pw, c.ph, width, height);
        EXPECT_EQ(width, c.width) << c.W << "x" << c.H << " in " << c.pw << "x" << c.ph << ": width";
        EXPECT_EQ(height, c.height) << c.W << "x" << c.H << " in " << c.pw << "x" << c.ph << ": height";
    }
}

}  // namespace
