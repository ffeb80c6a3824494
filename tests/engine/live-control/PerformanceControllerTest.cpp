// The performance controller: control learning and its feedback, clearing,
// component and bank triggers under shared mapping, the effect settings, the
// grid publication and the latch toggle's order towards the input controller.

#include <gtest/gtest.h>

#include "LiveControlWorld.h"
#include "RecordingLogger.h"
#include "controllers/PerformanceController.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ControlMappingEvent.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappingEvent.h"
#include "model/Message.h"
#include "model/SequenceCellMappingEvent.h"

namespace {

// Each test starts with every controller wired, performance mode entered and the log emptied, so
// only the events the test itself causes are checked.
class PerformanceControllerTest : public LiveControlTest {
protected:
    void SetUp() override {
        LiveControlTest::SetUp();
        logger = std::make_shared<RecordingLogger>();
        // The recording logger becomes the trace's logger, so a test can look for logged text such
        // as the unhandled MIDI control message.
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        wireControls();
        // Performance mode is entered before the log is cleared, so the controller's events on
        // entering it never count in a test.
        post(PerformanceModeEntered);
        log->clear();
    }

    void learn(ControlMappingMode mode) {
        // SetControlMappingMode moves the performance controller into the learning state of the
        // given mode: keyboard, MIDI or none.
        post(std::make_shared<GenericEvent<ControlMappingMode>>(SetControlMappingMode, mode));
    }
    // SelectDeckCell makes the cell the learning target, so the next learned input is stored into
    // that cell's mapping.
    void selectCellForLearning(DeckID deck, int bank, int cell) {
        post(std::make_shared<DeckCellEvent>(SelectDeckCell, deck, bank, cell));
    }
    void selectComponent(ControlMappableComponent component) {
        post(std::make_shared<GenericEvent<ControlMappableComponent>>(ControlMappableComponentSelected, component));
    }
    // Casts each ShowFeedbackMessage event to its FeedbackMessage payload, in the order they were
    // posted.
    std::vector<int> feedbackMessages() {
        std::vector<int> out;
        for (auto& e : log->of(ShowFeedbackMessage))
            out.push_back(std::dynamic_pointer_cast<GenericEvent<FeedbackMessage>>(e)->getData());
        return out;
    }
    // Reads the model itself, so a check sees what the controller stored and not only what it
    // published.
    ControlMapping& cell(DeckID deck, int index) {
        return application->getDeck(deck).getDeckCellControlMappings()->getControlMapping(static_cast<unsigned short>(index));
    }
    using Trigger = GenericTripletEvent<ControlMappableComponent, int, bool>;

    std::shared_ptr<RecordingLogger> logger;
};

// Key K already belongs to deck B's bank 3, so learning it for cell 5 of deck A only reports the
// key as taken and stores nothing.
TEST_F(PerformanceControllerTest, LearningATakenKeySaysSoAndStoresNothing) {
    mapBankKey(DECK_B, 3, kKeyK);
    learn(CONTROL_MAPPING_MODE_KEYBOARD);
    selectCellForLearning(DECK_A, 0, 5);
    log->clear();
    pressKey(kKeyK);
    EXPECT_EQ(feedbackMessages(), (std::vector<int>{FEEDBACK_MESSAGE_KEY_TAKEN}));
    EXPECT_FALSE(cell(DECK_A, 5).mapped());
    EXPECT_TRUE(log->of(SaveProject).empty());

    log->clear();
    // A free key is stored in the cell, hides the message, saves the project once and republishes
    // the cell mappings with cell 5 in them.
    pressKey(kKeyA);
    EXPECT_EQ(feedbackMessages(), (std::vector<int>{FEEDBACK_MESSAGE_HIDE}));
    EXPECT_EQ(cell(DECK_A, 5).getMappingKey().getKey(), kKeyA);
    EXPECT_EQ(log->of(SaveProject).size(), 1u);
    auto cells = log->last<DeckCellControlMappingEvent>(CellControlMappings);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->getDeckCellControlMappings().count(5), 1u);

    log->clear();
    pressKey(kKeyA);
    EXPECT_EQ(feedbackMessages(), (std::vector<int>{FEEDBACK_MESSAGE_HIDE})) << "its own key again only hides the message";
    EXPECT_TRUE(log->of(SaveProject).empty());
}

TEST_F(PerformanceControllerTest, LearningATakenMidiControlSaysControlTaken) {
    // Note 40 on cell 1 of deck B listens on every channel, so the same note on channel 2 is
    // reported as a taken control.
    mapCellMidi(DECK_B, 1, 40);
    learn(CONTROL_MAPPING_MODE_MIDI);
    selectComponent(CMC_FREEZE);
    log->clear();
    midi(40, 100, 2);
    EXPECT_EQ(feedbackMessages(), (std::vector<int>{FEEDBACK_MESSAGE_CONTROL_TAKEN}));
    // Note 41 is free and becomes the freeze component's control index.
    midi(41, 100, 2);
    EXPECT_EQ(application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).getMappingMidi().getControlIndex(),
              41);
}

TEST_F(PerformanceControllerTest, BackspaceClearsOnlyTheTargetsKey) {
    learn(CONTROL_MAPPING_MODE_KEYBOARD);
    log->clear();
    // Keyboard learning is on but no target is selected yet.
    pressKey(kKeyBackspace);
    EXPECT_TRUE(log->of(SaveProject).empty()) << "without a target nothing happens";
    EXPECT_TRUE(log->of(ShowFeedbackMessage).empty());

    ControlMapping& freeze = application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE);
    // Freeze has both a key and a DMX channel, so the checks show that Backspace in keyboard
    // learning removes only the key.
    freeze.setMappingKey(MappingKey(kKeyA, 0));
    freeze.setMappingDmx(MappingDmx(9, 0, 0));
    selectComponent(CMC_FREEZE);
    log->clear();
    pressKey(kKeyBackspace);
    EXPECT_FALSE(freeze.getMappingKey().mapped());
    EXPECT_TRUE(freeze.getMappingDmx().mapped());
    // The project is saved first, then the component mappings are republished, then the message is
    // hidden.
    EXPECT_EQ(log->sequence({SaveProject, ComponentControlMappings, ShowFeedbackMessage}),
              (std::vector<Signal>{SaveProject, ComponentControlMappings, ShowFeedbackMessage}));
    EXPECT_EQ(feedbackMessages(), (std::vector<int>{FEEDBACK_MESSAGE_HIDE}));
}

TEST_F(PerformanceControllerTest, ChangingTheLearningModeMovesBetweenMappingStates) {
    learn(CONTROL_MAPPING_MODE_KEYBOARD);
    selectComponent(CMC_BLACKOUT);
    log->clear();
    // Switching from keyboard to MIDI learning drops the selected blackout target.
    learn(CONTROL_MAPPING_MODE_MIDI);
    EXPECT_EQ(performanceControl->getCurrentStateID(), PerformanceController::MIDI_MAPPING_STATE);
    EXPECT_FALSE(performanceControl->getSelectedTarget()) << "leaving a mapping state empties the target";
    // sequence keeps repeats of the listed signals, so the expected list shows the bank mappings
    // published twice after the component mappings.
    EXPECT_EQ(log->sequence({ControlMappingModeChanged, ShowBankMappingOverlays, ComponentControlMappings,
                             BankControlMappings}),
              (std::vector<Signal>{ControlMappingModeChanged, ShowBankMappingOverlays, ComponentControlMappings,
                                   BankControlMappings, BankControlMappings}));

    log->clear();
    // Leaving performance mode resets learning: the mode is announced as NONE and the bank
    // overlays are hidden.
    post(PerformanceModeLeft);
    EXPECT_EQ(performanceControl->getCurrentStateID(), PerformanceController::ACTIVE_STATE);
    auto mode = log->last<GenericEvent<ControlMappingMode>>(ControlMappingModeChanged);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->getData(), CONTROL_MAPPING_MODE_NONE);
    auto overlays = log->last<GenericIdEvent<bool>>(ShowBankMappingOverlays);
    ASSERT_TRUE(overlays);
    EXPECT_FALSE(overlays->getData());
}

TEST_F(PerformanceControllerTest, ComponentKeysTriggerTheActiveDecksControlUnderSharedMapping) {
    mapComponentKey(CMC_DECK_A_PLAY, kKeyA);
    mapComponentKey(CMC_DECK_B_PLAY, kKeyB);
    mapBankKey(DECK_A, 2, kKeyB);
    // Shared mapping lets deck A's mappings drive the active deck; ActivateDeck 1 makes deck B the
    // active one.
    post(std::make_shared<GenericIdEvent<bool>>(SetSharedMapping, 0, true));
    post(std::make_shared<GenericEvent<int>>(ActivateDeck, 1));
    log->clear();
    // Key A is mapped to deck A's play, yet with deck B active the trigger carries
    // CMC_DECK_B_PLAY, deck 1, and latched set.
    pressKey(kKeyA);
    auto trigger = log->last<Trigger>(ToggleControlTriggered);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->getFirst(), CMC_DECK_B_PLAY);
    EXPECT_EQ(trigger->getSecond(), 1);
    EXPECT_TRUE(trigger->getThird()) << "latched";
    // Key B is both deck B's play and deck A's bank 2; with shared mapping deck B's own control is
    // not used, so deck A's bank key applies to deck 1 and gives BankChange(1, 2).
    pressKey(kKeyB);
    auto bank = log->last<GenericPairEvent<int, int>>(BankChange);
    ASSERT_TRUE(bank) << "deck B's own control falls through to the banks";
    EXPECT_EQ(bank->getFirst(), 1);
    EXPECT_EQ(bank->getSecond(), 2);
}

TEST_F(PerformanceControllerTest, BankKeysOfDeckBCountOnlyWithoutSharedMapping) {
    mapBankKey(DECK_B, 5, kKeyK);
    // Without shared mapping deck B's own bank keys work and both the press and the release post a
    // BankChange, giving two events for bank 5.
    pressKey(kKeyK);
    releaseKey(kKeyK);
    ASSERT_EQ(log->of(BankChange).size(), 2u) << "presses and releases alike";
    using BankPair = GenericPairEvent<int, int>;
    EXPECT_EQ(log->last<BankPair>(BankChange)->getSecond(), 5);
    // With shared mapping on, deck B's own bank keys give no BankChange at all.
    post(std::make_shared<GenericIdEvent<bool>>(SetSharedMapping, 0, true));
    log->clear();
    pressKey(kKeyK);
    EXPECT_TRUE(log->of(BankChange).empty());
}

TEST_F(PerformanceControllerTest, MidiAndDmxControlsSetValues) {
    // The crossfader listens to controller 7 on any channel, brightness to DMX channel 3, freeze
    // to pitch bend 9.
    application->getControlMappableComponentMappings().getControlMapping(CMC_CROSSFADER).setMappingMidi(
        MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_OMNI, 7, 0));
    application->getControlMappableComponentMappings().getControlMapping(CMC_BRIGHTNESS).setMappingDmx(MappingDmx(3, 0, 0));
    application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingMidi(
        MappingMidi(MIDI_CONTROL_PITCH_BEND, MIDI_CHANNEL_OMNI, 9, 0));
    // The raw values 64 and 180 become the second field of SetValueControlTriggered, in the order
    // the inputs arrive.
    midi(7, 64, 0, MIDI_CONTROL_CONTROLLER);
    dmx(3, 180);
    auto values = log->of(SetValueControlTriggered);
    ASSERT_EQ(values.size(), 2u);
    auto crossfader = std::dynamic_pointer_cast<Trigger>(values[0]);
    EXPECT_EQ(crossfader->getFirst(), CMC_CROSSFADER);
    EXPECT_EQ(crossfader->getSecond(), 64);
    auto brightness = std::dynamic_pointer_cast<Trigger>(values[1]);
    EXPECT_EQ(brightness->getFirst(), CMC_BRIGHTNESS);
    EXPECT_EQ(brightness->getSecond(), 180);
    log->clear();
    // A pitch-bend mapping gives neither a toggle nor a value; the controller only logs that it
    // was not handled.
    midi(9, 100, 0, MIDI_CONTROL_PITCH_BEND);
    EXPECT_TRUE(log->of(ToggleControlTriggered).empty());
    EXPECT_TRUE(log->of(SetValueControlTriggered).empty());
    EXPECT_TRUE(logger->contains("MIDI Control not handled"));
}

TEST_F(PerformanceControllerTest, StrobeSoftnessIsReadAsANumberWithin0To255) {
    struct Case {
        const char* text;
        int stored;
    } cases[] = {{"300", 255}, {"-4", 0}, {"soft", 0}, {"42px", 42}, {"99999999999999999999", 255}};
    for (auto& c : cases) {
        post(std::make_shared<GenericEvent<std::string>>(SetStrobeSoftness, std::string(c.text)));
        // Parameter 2 of the performance strobe holds the softness.
        EXPECT_EQ(application->getPerformanceStrobe()->getParam(2), c.stored) << c.text;
    }
    EXPECT_TRUE(log->of(SaveProject).empty());
}

TEST_F(PerformanceControllerTest, ClearingAllMappingsEmptiesEveryAssignment) {
    mapCellKey(DECK_A, 1, kKeyA);
    mapBankKey(DECK_B, 2, kKeyB);
    mapComponentKey(CMC_BLACKOUT, kKeyK);
    // One post clears the cell, bank and component mappings of both decks.
    post(ClearControlMappings);
    EXPECT_FALSE(cell(DECK_A, 1).mapped());
    EXPECT_FALSE(application->getDeckB().getDeckBankControlMappings()->getControlMapping(2).mapped());
    EXPECT_FALSE(application->getControlMappableComponentMappings().getControlMapping(CMC_BLACKOUT).mapped());
    // Each deck republishes its bank and cell mappings, hence two events of each, all empty.
    auto banks = log->of(BankControlMappings);
    auto cells = log->of(CellControlMappings);
    ASSERT_EQ(banks.size(), 2u);
    ASSERT_EQ(cells.size(), 2u);
    for (auto& e : banks) EXPECT_TRUE(std::dynamic_pointer_cast<DeckCellControlMappingEvent>(e)->getDeckCellControlMappings().empty());
    for (auto& e : cells) EXPECT_TRUE(std::dynamic_pointer_cast<DeckCellControlMappingEvent>(e)->getDeckCellControlMappings().empty());
    auto components = log->last<ControlMappingEvent>(ComponentControlMappings);
    ASSERT_TRUE(components);
    // Components 2 to 51 are 50, less the two tab components, so 48 entries are republished even
    // though they are now empty.
    EXPECT_EQ(components->getControlMappings().size(), 48u) << "2 to 51 without the two tab components";
}

TEST_F(PerformanceControllerTest, SequencesAreMappedToCellsByName) {
    // A sequence named Intro already holds bank 0 cell 0 before bank 2 cell 5 is mapped to it by
    // name.
    auto* first = new Sequence();
    first->setName("Intro");
    application->addCue(first);
    application->getDeckCellSequenceMappings().mapSequence(0, 0, first);
    // MapSequenceToCell finds the sequence by its name; one sequence can hold several cells.
    post(std::make_shared<SequenceCellMappingEvent>(MapSequenceToCell, 2, 5, "Intro", DECK_A));
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(2, 5), first);
    auto grid = log->last<DeckCellSequenceMappingEvent>(DeckCellSequenceMapping);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->getDeckCellSequenceMappings().at(2).at(5).getSequenceName(), "Intro");
    // The published grid has banks 0 and 2 at its outer level, hence size 2.
    EXPECT_EQ(grid->getDeckCellSequenceMappings().size(), 2u);
    EXPECT_EQ(feedback->calls().size(), 1u) << "the cell's controller lamp shows it occupied";
    // A name no sequence carries clears the cell instead of keeping the earlier sequence.
    post(std::make_shared<SequenceCellMappingEvent>(MapSequenceToCell, 2, 5, "Nothing", DECK_A));
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(2, 5), nullptr) << "an unknown name clears";
}

TEST_F(PerformanceControllerTest, ALoadedProjectPublishesThePerformanceSettingsWithoutSavingThem) {
    // Runs once with shared mapping off and once with it on; loading must not save in either case.
    for (bool shared : {false, true}) {
        application->setSharedMapping(shared);
        log->clear();
        post(std::make_shared<GenericEvent<std::string>>(ProjectLoaded, std::string("p")));
        // SaveProject is in the filter only so that its absence from the expected order is
        // checked; SetSharedMapping is posted on load yet saves nothing.
        EXPECT_EQ(log->sequence({DeckCellSequenceMapping, BrightnessContrastValues, FreezeBlackoutState, StrobeValues,
                                 PerformanceEffectChanged, EffectsActiveState, SetSharedMapping, SaveProject,
                                 SharedMappingChanged}),
                  (std::vector<Signal>{DeckCellSequenceMapping, BrightnessContrastValues, FreezeBlackoutState,
                                       StrobeValues, PerformanceEffectChanged, EffectsActiveState, SetSharedMapping,
                                       SharedMappingChanged}))
            << "shared mapping " << shared << ": the project's files stay as they are";
        auto effect = log->last<GenericPEvent<VisualEffect>>(StrobeValues);
        ASSERT_TRUE(effect);
        // The strobe event points at a different VisualEffect from the application's, so a
        // receiver cannot change the model through it.
        EXPECT_NE(effect->getData(), application->getPerformanceStrobe().get()) << "the effects travel as copies";

        // The user switching shared mapping is kept at once.
        log->clear();
        // A SetSharedMapping posted by the user, unlike the one posted on load, is stored and
        // saves the project once.
        post(std::make_shared<GenericIdEvent<bool>>(SetSharedMapping, 0, !shared));
        EXPECT_EQ(application->getSharedMapping(), !shared);
        EXPECT_EQ(log->of(SaveProject).size(), 1u) << "shared mapping " << shared;
    }
}

TEST_F(PerformanceControllerTest, TheLatchToggleReachesTheInputControllerAfterwards) {
    // Latch mode starts on, so one toggle turns it off; the input controller changes state only
    // after LatchModeChanged, and the toolbar is refreshed last.
    post(ToggleLatchMode);
    EXPECT_FALSE(application->getLatchMode());
    EXPECT_EQ(input->getCurrentStateID(), InputController::NO_LATCH_MODE_STATE);
    EXPECT_EQ(log->sequence({ToggleLatchMode, LatchModeChanged, RefreshToolbar}),
              (std::vector<Signal>{ToggleLatchMode, LatchModeChanged, RefreshToolbar}));
}

TEST_F(PerformanceControllerTest, EditedEffectValuesReachTheOutputAsCopies) {
    // Brightness is parameter 0 of the brightness-contrast effect.
    post(std::make_shared<GenericEvent<int>>(SetBrightness, 77));
    EXPECT_EQ(application->getPerformanceBrightnessContrast()->getParam(0), 77);
    auto values = log->last<GenericPEvent<VisualEffect>>(BrightnessContrastValues);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->getData()->getParam(0), 77);
    log->clear();
    // Posting the same 77 again stores nothing new and publishes nothing.
    post(std::make_shared<GenericEvent<int>>(SetBrightness, 77));
    EXPECT_TRUE(log->of(BrightnessContrastValues).empty()) << "an unchanged value is not announced";
    // Changing the model after the event shows that the event's effect is a separate copy.
    application->getPerformanceBrightnessContrast()->setParam(0, 10);
    EXPECT_EQ(values->getData()->getParam(0), 77) << "the event keeps its own copy";
}

}  // namespace
