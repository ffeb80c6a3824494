// The deck controllers: cells triggered and released by keys, MIDI and DMX
// under the latch modes, shared mapping, the play modes, bank changes, deck
// activation and the deck side of control learning.

#include <gtest/gtest.h>

#include "LiveControlWorld.h"
#include "controllers/ControllerEvents.h"
#include "controllers/PlayStates.h"
#include "model/Application.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappingEvent.h"

namespace {

// Deck controller tests on the live-control world, with the controls wired and performance mode
// entered before each test starts.
class DeckControllerTest : public LiveControlTest {
protected:
    void SetUp() override {
        LiveControlTest::SetUp();
        wireControls();
        post(PerformanceModeEntered);
        // Clearing after setup keeps the mode-change signals out of triggered(), released() and
        // every sequence check.
        log->clear();
    }

    // Each gives (deck, bank, cell) for its signal, in posting order.
    std::vector<CellOf> triggered() { return cellsOf(log->of(DeckCellTriggered)); }
    std::vector<CellOf> released() { return cellsOf(log->of(DeckCellReleased)); }
    void clipFinished(DeckID deck) { post(std::make_shared<Event>(DeckClipFinished, deck)); }
    void playMode(DeckID deck, DeckPlayMode mode) {
        auto event = std::make_shared<GenericEvent<DeckPlayMode>>(SetDeckPlayMode, mode);
        // The play mode is wrapped by ControllerEvents::forComponent with the deck ID, which is
        // how each test here sets the mode of the deck it names.
        post(ControllerEvents::forComponent(event, deck));
    }
    void bankChanged(DeckID deck, int bank) {
        post(ControllerEvents::forComponent(std::make_shared<GenericEvent<int>>(DeckBankChanged, bank), deck));
    }
    void selectCell(DeckID deck, int bank, int cell) { post(std::make_shared<DeckCellEvent>(SelectDeckCell, deck, bank, cell)); }
};

TEST_F(DeckControllerTest, AMappedKeyTriggersItsCellAndASecondPressReleasesIt) {
    mapCellKey(DECK_A, 5, kKeyK);
    pressKey(kKeyK);
    // sequence keeps only the listed signals, in order. A latched press yields one trigger and no
    // release.
    EXPECT_EQ(log->sequence({KeyPressed, LatchedKeyControlPressed, DeckCellTriggered, DeckCellReleased}),
              (std::vector<Signal>{KeyPressed, LatchedKeyControlPressed, DeckCellTriggered}));
    EXPECT_EQ(triggered(), (std::vector<CellOf>{{DECK_A, 0, 5}}));
    EXPECT_EQ(deckControlA->getCurrentCell(), 5);
    releaseKey(kKeyK);
    // In latch mode a key release does nothing, and the second press of the same key releases the
    // cell and clears the current cell to -1.
    EXPECT_TRUE(released().empty()) << "a latched release changes nothing";
    pressKey(kKeyK);
    EXPECT_EQ(released(), (std::vector<CellOf>{{DECK_A, 0, 5}}));
    EXPECT_EQ(deckControlA->getCurrentCell(), -1);
    EXPECT_EQ(deckControlB->getCurrentCell(), -1) << "deck B has no such key";
}

TEST_F(DeckControllerTest, AnotherKeyInBetweenMakesItsCellCurrent) {
    mapCellKey(DECK_A, 5, kKeyK);
    mapCellKey(DECK_A, 6, kKeyB);
    pressKey(kKeyK);
    pressKey(kKeyB);
    pressKey(kKeyK);
    // Pressing K again after B triggers cell 5 again instead of releasing it, because B made cell
    // 6 current in between.
    EXPECT_EQ(triggered(), (std::vector<CellOf>{{DECK_A, 0, 5}, {DECK_A, 0, 6}, {DECK_A, 0, 5}}));
    EXPECT_TRUE(released().empty());
}

TEST_F(DeckControllerTest, LatchNoLatchAndShiftDecideWhatAReleaseDoes) {
    mapCellKey(DECK_A, 2, kKeyA);
    struct Case {
        const char* mode;
        bool noLatch, shift;
        std::vector<CellOf> releasedAfterOneTap;
    } cases[] = {
        {"latch", false, false, {}},
        {"no latch", true, false, {{DECK_A, 0, 2}}},
        {"no latch, Shift held", true, true, {}},
    };
    // The toggle and the held Shift would carry over to the next case, so each case rebuilds the
    // fixture and maps the key again.
    for (auto& c : cases) {
        TearDown();
        SetUp();
        mapCellKey(DECK_A, 2, kKeyA);
        if (c.noLatch) post(ToggleLatchMode);
        // Holding Shift in no-latch mode latches, so the tap's release is ignored, as in plain
        // latch mode.
        if (c.shift) pressKey(MappingKey::KeyShift, MappingKey::ShiftModifier);
        log->clear();
        tapKey(kKeyA, c.shift ? MappingKey::ShiftModifier : 0);
        EXPECT_EQ(triggered(), (std::vector<CellOf>{{DECK_A, 0, 2}})) << c.mode;
        EXPECT_EQ(released(), c.releasedAfterOneTap) << c.mode;
    }
}

TEST_F(DeckControllerTest, MidiNotesTriggerLikeKeys) {
    mapCellMidi(DECK_B, 7, 40);
    midi(40, 100, 9);
    // A velocity of 0 is a release, which is ignored while latched. The next press, with a
    // different third argument, still releases cell 7.
    midi(40, 0, 9);  // latched release: nothing
    midi(40, 90, 3);
    EXPECT_EQ(triggered(), (std::vector<CellOf>{{DECK_B, 0, 7}}));
    EXPECT_EQ(released(), (std::vector<CellOf>{{DECK_B, 0, 7}}));
}

TEST_F(DeckControllerTest, DmxTriggersOnTheRisingEdgeAndToggles) {
    mapCellDmx(DECK_A, 4, 12);
    struct Step {
        int level;
        std::vector<Signal> posted;
    } steps[] = {{0, {}}, {200, {DeckCellTriggered}}, {220, {}}, {100, {}}, {180, {DeckCellReleased}}};
    for (auto& step : steps) {
        log->clear();
        dmx(12, step.level);
        EXPECT_EQ(log->sequence({DeckCellTriggered, DeckCellReleased}), step.posted) << "level " << step.level;
    }
}

TEST_F(DeckControllerTest, SharedMappingPlaysDeckAsCellsOnTheActiveDeck) {
    mapCellKey(DECK_A, 5, kKeyK);
    // Shared mapping is turned on and deck B is activated, so deck A's key mapping drives deck B.
    post(std::make_shared<GenericIdEvent<bool>>(SetSharedMapping, 0, true));
    post(std::make_shared<GenericEvent<int>>(ActivateDeck, 1));
    ASSERT_TRUE(application->getDeckB().isActive());
    log->clear();
    // Switching to no-latch makes the key release of the tap post a release too.
    post(ToggleLatchMode);  // releases count
    tapKey(kKeyK);
    EXPECT_EQ(triggered(), (std::vector<CellOf>{{DECK_B, 0, 5}})) << "deck B's controller answers with deck A's mapping";
    EXPECT_EQ(released(), (std::vector<CellOf>{{DECK_A, 0, 5}})) << "releases look in each controller's own deck";
    EXPECT_EQ(deckControlB->getCurrentCell(), 5);
}

TEST_F(DeckControllerTest, ActivationIsAppliedByBothControllersAndSavedOnlyWhenActive) {
    post(std::make_shared<GenericEvent<int>>(ActivateDeck, 1));
    EXPECT_TRUE(application->getDeckB().isActive());
    EXPECT_FALSE(application->getDeckA().isActive());
    // Both controllers apply the activation, and each saves the project in performance mode, which
    // gives two saves.
    EXPECT_EQ(log->of(SaveProject).size(), 2u);
    post(ProgrammingModeEntered);
    log->clear();
    post(std::make_shared<GenericEvent<int>>(ActivateDeck, 0));
    // In programming mode there is no save, but both controllers still post DeckActivationChanged.
    EXPECT_TRUE(application->getDeckB().isActive()) << "an inactive controller re-applies the model";
    EXPECT_TRUE(log->of(SaveProject).empty());
    EXPECT_EQ(log->of(DeckActivationChanged).size(), 2u);
}

TEST_F(DeckControllerTest, SequentialPlayMovesOnWhenAClipEnds) {
    mapSolid(0, 3, {"FF0000"});
    mapSolid(0, 7, {"00FF00"});
    playMode(DECK_A, DECK_PLAY_MODE_SEQUENTIAL);
    // With no current cell, sequential play starts at the lowest mapped cell, 3, and posts a
    // preview play command with PLAY_STATE_PLAY.
    EXPECT_EQ(triggered().back(), (CellOf{DECK_A, 0, 3})) << "no current cell: the first mapped one";
    auto start = log->last<GenericPairEvent<PlayStates, short>>(DeckPreviewPlayCommand);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->getFirst(), PLAY_STATE_PLAY);
    log->clear();
    clipFinished(DECK_A);
    clipFinished(DECK_B);  // another deck's clip: nothing here
    clipFinished(DECK_A);
    // After cell 3 comes 7, and after 7 play wraps back to 3. Deck B's finish between them changes
    // nothing.
    EXPECT_EQ(triggered(), (std::vector<CellOf>{{DECK_A, 0, 7}, {DECK_A, 0, 3}}));
    bankChanged(DECK_A, 4);
    // In sequential mode a DeckBankChanged is ignored, while selecting a cell in bank 4 moves the
    // controller to bank 4.
    EXPECT_EQ(deckControlA->getBank(), 0) << "the bank changes only by a click in these modes";
    selectCell(DECK_A, 4, 1);
    EXPECT_EQ(deckControlA->getBank(), 4);
}

TEST_F(DeckControllerTest, SequentialPlayWithoutMappedCellsTriggersNone) {
    mapSolid(1, 7, {"00FF00"});
    playMode(DECK_B, DECK_PLAY_MODE_SEQUENTIAL);
    // Bank 0 of deck B has no mapped cell, so the trigger carries cell -1.
    EXPECT_EQ(triggered().back(), (CellOf{DECK_B, 0, -1}));
    bankChanged(DECK_B, 1);
    selectCell(DECK_B, 1, 7);
    log->clear();
    clipFinished(DECK_B);
    // After the bank-1 cell is selected, each finish replays it, since it is the only mapped cell.
    EXPECT_EQ(triggered(), (std::vector<CellOf>{{DECK_B, 1, 7}})) << "the only mapped cell plays again";
}

TEST_F(DeckControllerTest, RandomPlayChoosesAnotherMappedCell) {
    mapSolid(0, 3, {"FF0000"});
    mapSolid(0, 9, {"00FF00"});
    selectCell(DECK_A, 0, 3);
    playMode(DECK_A, DECK_PLAY_MODE_RANDOM);
    log->clear();
    for (int i = 0; i < 6; ++i) clipFinished(DECK_A);
    // With two mapped cells, every finished clip triggers the other cell, so the six triggers
    // alternate.
    EXPECT_EQ(triggered(), (std::vector<CellOf>{{DECK_A, 0, 3}, {DECK_A, 0, 9}, {DECK_A, 0, 3},
                                                {DECK_A, 0, 9}, {DECK_A, 0, 3}, {DECK_A, 0, 9}}));
}

TEST_F(DeckControllerTest, ManualPlayFollowsBanksAndStaysOnItsClip) {
    bankChanged(DECK_A, 6);
    EXPECT_EQ(deckControlA->getBank(), 6);
    clipFinished(DECK_A);
    // In manual mode the bank follows DeckBankChanged, and a finished clip triggers nothing.
    EXPECT_TRUE(triggered().empty());
}

TEST_F(DeckControllerTest, LearningSelectsCellsAndTriggersNothing) {
    mapCellKey(DECK_A, 5, kKeyK);
    post(std::make_shared<GenericEvent<ControlMappingMode>>(SetControlMappingMode, CONTROL_MAPPING_MODE_KEYBOARD));
    // Keyboard mapping mode moves the deck controller into MAPPING_STATE.
    EXPECT_EQ(deckControlA->getCurrentStateID(), DeckController::MAPPING_STATE);
    selectCell(DECK_A, 2, 8);
    post(std::make_shared<DeckCellEvent>(DeselectDeckCell, DECK_A, 2, 8));
    log->clear();
    selectCell(DECK_A, 2, 9);
    // Selecting cell 9 reports the deselection of cell 8 and then the selection of 9, and the
    // selected target becomes deck A, cell 9.
    EXPECT_EQ(cellsOf(log->of(DeckCellMappingDeselected)), (std::vector<CellOf>{{DECK_A, 2, 8}}));
    EXPECT_EQ(cellsOf(log->of(DeckCellMappingSelected)), (std::vector<CellOf>{{DECK_A, 2, 9}}));
    auto target = performanceControl->getSelectedTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getCellIndex(), 9);
    EXPECT_EQ(target->getDeckID(), DECK_A);
    log->clear();
    // In mapping mode the press is taken for learning, so no cell triggers.
    pressKey(0x4C);  // learned for the selected cell; no cell plays
    EXPECT_TRUE(triggered().empty());
    post(std::make_shared<GenericEvent<ControlMappingMode>>(SetControlMappingMode, CONTROL_MAPPING_MODE_NONE));
    EXPECT_EQ(deckControlA->getCurrentStateID(), DeckController::MANUAL_PLAYING_STATE);
    // Leaving mapping mode returns the controller to MANUAL_PLAYING_STATE, and two
    // highlight-and-restore pairs are expected.
    EXPECT_EQ(log->sequence({DeckMappingHighlight, RestoreMenuShortcuts}),
              (std::vector<Signal>{DeckMappingHighlight, RestoreMenuShortcuts, DeckMappingHighlight,
                                   RestoreMenuShortcuts}));
}

TEST_F(DeckControllerTest, ClosingTheProjectLetsGoOfThePlayingCell) {
    selectCell(DECK_A, 2, 7);
    ASSERT_EQ(deckControlA->getCurrentCell(), 7);
    post(ProjectClosing);
    // ProjectClosing releases only a cell that is playing and sets the current cell to -1.
    EXPECT_EQ(released(), (std::vector<CellOf>{{DECK_A, 2, 7}})) << "deck B had no cell to let go";
    EXPECT_EQ(deckControlA->getCurrentCell(), -1);
    // The same cell triggers again in the project opened next.
    selectCell(DECK_A, 2, 7);
    EXPECT_EQ(triggered().back(), (CellOf{DECK_A, 2, 7}));
}

TEST_F(DeckControllerTest, GrabbingAThumbnailAsksToSaveIt) {
    post(std::make_shared<DeckCellEvent>(GrabDeckCellThumbnail, DECK_B, 3, 4));
    // The save request carries the same deck, bank and cell as the grab.
    EXPECT_EQ(cellsOf(log->of(SaveDeckCellThumbnail)), (std::vector<CellOf>{{DECK_B, 3, 4}}));
}

TEST(DeckCellSequenceMappingEventTest, ASecondEntryForACellReplacesTheFirst) {
    DeckCellSequenceMappingEvent event;
    // Entries are keyed by the first argument and then the second. The second (2, 4) entry
    // replaces the first, and an empty thumbnail is accepted.
    event.addSequenceCellMappingData(2, 4, "one", "one.tmb");
    event.addSequenceCellMappingData(2, 4, "two", "two.tmb");
    event.addSequenceCellMappingData(3, 0, "three", "");
    EXPECT_EQ(event.getSignal(), DeckCellSequenceMapping);
    // The size counts the first-level keys, 2 and 3.
    ASSERT_EQ(event.getDeckCellSequenceMappings().size(), 2u);
    EXPECT_EQ(event.getDeckCellSequenceMappings().at(2).at(4).getSequenceName(), "two");
    EXPECT_EQ(event.getDeckCellSequenceMappings().at(2).at(4).getSequenceThumbnail(), "two.tmb");
}

}  // namespace
