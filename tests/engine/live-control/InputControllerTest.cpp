// The input controller: latch, no-latch and Shift, learn modes, and the
// keyboard mapping dialog's questions.

#include <gtest/gtest.h>

#include <functional>

#include "LiveControlWorld.h"
#include "model/Application.h"

namespace {

// Input controller tests with the controls wired but no performance mode entered, and the log
// cleared of setup signals.
class InputControllerTest : public LiveControlTest {
protected:
    void SetUp() override {
        LiveControlTest::SetUp();
        wireControls();
        log->clear();
    }

    // The key signals posted since the last clear, as (signal, key, modifiers).
    struct Key {
        Signal signal;
        int key;
        int modifiers;
        // All three fields must match, so the expected vectors are checked key by key, modifiers
        // included.
        bool operator==(const Key& o) const { return signal == o.signal && key == o.key && modifiers == o.modifiers; }
    };
    std::vector<Key> keys() {
        std::vector<Key> out;
        for (auto& event : log->all()) {
            Signal s = event->getSignal();
            // The range relies on the key control signals lying next to one another in Signal,
            // from KeyControlPressed to LatchedKeyControlReleased. Every event in that range is
            // taken to carry a GenericPairEvent<int, int> of key and modifiers.
            if (s < KeyControlPressed || s > LatchedKeyControlReleased) continue;
            auto pair = std::dynamic_pointer_cast<GenericPairEvent<int, int>>(event);
            out.push_back(Key{s, pair->getFirst(), pair->getSecond()});
        }
        return out;
    }
    void toggleLatch() { post(ToggleLatchMode); }
};

TEST_F(InputControllerTest, StartsInLatchModeWhateverTheFlagHeld) {
    EXPECT_TRUE(application->getLatchMode());
    EXPECT_EQ(input->getCurrentStateID(), InputController::LATCH_MODE_STATE);
    pressKey(kKeyA);
    releaseKey(kKeyA);
    // In latch mode only the latched press and release are posted.
    EXPECT_EQ(log->sequence({KeyControlPressed, KeyControlReleased, LatchedKeyControlPressed, LatchedKeyControlReleased}),
              (std::vector<Signal>{LatchedKeyControlPressed, LatchedKeyControlReleased}));
}

TEST_F(InputControllerTest, ShiftLatchesWhileHeldInNoLatchMode) {
    toggleLatch();
    ASSERT_FALSE(application->getLatchMode());
    ASSERT_EQ(input->getCurrentStateID(), InputController::NO_LATCH_MODE_STATE);
    log->clear();
    const int shift = MappingKey::KeyShift, shiftBit = MappingKey::ShiftModifier;
    // Pressing Shift in no-latch mode enters the temporary latch state. Shift itself posts no key
    // control signal, and the presses made while it is held are latched and reported with
    // modifiers 0.
    pressKey(shift, shiftBit);
    EXPECT_EQ(input->getCurrentStateID(), InputController::TEMPORARY_LATCH_MODE_STATE);
    pressKey(kKeyA, shiftBit);
    releaseKey(kKeyA, shiftBit);
    releaseKey(shift);
    EXPECT_EQ(input->getCurrentStateID(), InputController::NO_LATCH_MODE_STATE);
    pressKey(kKeyA);
    releaseKey(kKeyA);
    EXPECT_EQ(keys(), (std::vector<Key>{{LatchedKeyControlPressed, kKeyA, 0},
                                        {LatchedKeyControlReleased, kKeyA, 0},
                                        {KeyControlPressed, kKeyA, 0},
                                        {KeyControlReleased, kKeyA, 0}}));
}

TEST_F(InputControllerTest, ShiftIsAnOrdinaryKeyInLatchMode) {
    // In latch mode Shift is reported like any other key, with its own press and release.
    pressKey(MappingKey::KeyShift);
    releaseKey(MappingKey::KeyShift);
    EXPECT_EQ(keys(), (std::vector<Key>{{LatchedKeyControlPressed, MappingKey::KeyShift, 0},
                                        {LatchedKeyControlReleased, MappingKey::KeyShift, 0}}));
}

TEST_F(InputControllerTest, AToggleWhileShiftLatchesIsUndoneByTheShiftRelease) {
    toggleLatch();  // no latch
    pressKey(MappingKey::KeyShift);
    // A toggle during the temporary latch leaves the flag alone, and the Shift release goes back
    // to no-latch.
    toggleLatch();
    EXPECT_FALSE(application->getLatchMode()) << "the flag stays as it was before the toggle";
    releaseKey(MappingKey::KeyShift);
    EXPECT_EQ(input->getCurrentStateID(), InputController::NO_LATCH_MODE_STATE);
}

TEST_F(InputControllerTest, MidiAndDmxFollowTheLatchState) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::vector<Signal> expected;
    } cases[] = {
        {"latch", [] {}, {LatchedMidiControlPressed, LatchedMidiControlReleased, LatchedDmxControlPressed, LatchedDmxControlReleased}},
        {"no latch", [this] { toggleLatch(); }, {MidiControlPressed, MidiControlReleased, DmxControlPressed, DmxControlReleased}},
        {"shift held", [this] { toggleLatch(); pressKey(MappingKey::KeyShift); },
         {LatchedMidiControlPressed, LatchedMidiControlReleased, LatchedDmxControlPressed, LatchedDmxControlReleased}},
    };
    // The toggle and the held Shift persist, so each case rebuilds the fixture before its own
    // set-up runs.
    for (auto& c : cases) {
        TearDown();
        SetUp();
        c.setUp();
        log->clear();
        midi(36, 100);
        midi(36, 0);
        dmx(12, 200);
        // The DMX release is posted directly as DmxReleased with a level of 0.
        post(std::make_shared<GenericEvent<MappingDmx>>(DmxReleased, MappingDmx(12, 0, 0)));
        EXPECT_EQ(log->sequence({MidiControlPressed, MidiControlReleased, LatchedMidiControlPressed,
                                 LatchedMidiControlReleased, DmxControlPressed, LatchedDmxControlPressed,
                                 DmxControlReleased, LatchedDmxControlReleased}),
                  c.expected)
            << c.name;
    }
}

TEST_F(InputControllerTest, LearningHoldsBackItsKindOfInputOnly) {
    post(std::make_shared<GenericIdEvent<bool>>(MidiLearnModeChanged, 0, true));
    midi(36, 100);
    midi(36, 0);
    pressKey(kKeyA);
    dmx(3, 200);
    // MIDI learn holds back only MIDI, while keys and DMX still post latched signals.
    EXPECT_EQ(log->sequence({LatchedMidiControlPressed, LatchedMidiControlReleased, LatchedKeyControlPressed,
                             LatchedDmxControlPressed}),
              (std::vector<Signal>{LatchedKeyControlPressed, LatchedDmxControlPressed}));
    log->clear();
    post(std::make_shared<GenericIdEvent<bool>>(MidiLearnModeChanged, 0, false));
    // Once MIDI learn is off and DMX learn is on, MIDI passes again and DMX is held back.
    post(std::make_shared<GenericIdEvent<bool>>(DmxLearnModeChanged, 0, true));
    midi(36, 100);
    dmx(3, 200);
    EXPECT_EQ(log->sequence({LatchedMidiControlPressed, LatchedDmxControlPressed}),
              (std::vector<Signal>{LatchedMidiControlPressed}));
}

TEST_F(InputControllerTest, AnswersTheKeyboardMappingDialog) {
    struct Case {
        int key, modifiers;
        std::vector<Signal> expected;
    } cases[] = {
        {kKeyA, MappingKey::ShiftModifier, {KeyMappingKeyRejected}},
        {kKeyBackspace, 0, {KeyMappingKeyCleared, KeyMappingKeyRejected}},
        {kKeyDelete, 0, {KeyMappingKeyCleared, KeyMappingKeyRejected}},
        {kKeyA, 0, {KeyMappingKeyAccepted}},
    };
    // In the dialog, a Shift-modified key is rejected, Backspace and Delete clear the mapping and
    // then reject, and a plain key is accepted.
    for (auto& c : cases) {
        log->clear();
        post(std::make_shared<GenericPairEvent<int, int>>(KeyMappingKeyPressed, c.key, c.modifiers));
        EXPECT_EQ(log->sequence({KeyMappingKeyAccepted, KeyMappingKeyRejected, KeyMappingKeyCleared}), c.expected)
            << "key " << std::hex << c.key << " modifiers " << c.modifiers;
    }
    // The last accepted event carries the key and modifiers that were pressed.
    auto accepted = log->last<GenericPairEvent<int, int>>(KeyMappingKeyAccepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->getFirst(), kKeyA);
    EXPECT_EQ(accepted->getSecond(), 0);
    // Once A is mapped to a cell on deck B, the same key is rejected in the dialog.
    mapCellKey(DECK_B, 3, kKeyA);
    log->clear();
    post(std::make_shared<GenericPairEvent<int, int>>(KeyMappingKeyPressed, kKeyA, 0));
    EXPECT_EQ(log->sequence({KeyMappingKeyAccepted, KeyMappingKeyRejected}), (std::vector<Signal>{KeyMappingKeyRejected}))
        << "a key taken by a cell";
}

TEST_F(InputControllerTest, PayloadsOfAnotherTypeAreConsumed) {
    // Events whose payload is not of the expected type post no control signal.
    post(std::make_shared<GenericEvent<int>>(KeyPressed, kKeyA));
    post(std::make_shared<GenericEvent<int>>(MidiPressed, 36));
    post(std::make_shared<Event>(DmxPressed));
    EXPECT_TRUE(log->sequence({LatchedKeyControlPressed, LatchedMidiControlPressed, LatchedDmxControlPressed}).empty());
}

}  // namespace
