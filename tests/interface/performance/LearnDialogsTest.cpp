/*
 * Drives the keyboard, MIDI and DMX learn dialogs through real clicks and key presses, and checks
 * what they show and which mapping events they post. Each test opens a dialog with open, seeds it
 * through setMapping for the freeze control, presses buttons by object name, then reads the
 * labelled strips, the edit fields and the events the recorder kept. Hardware input is simulated
 * by posting MidiPressed or DmxPressed from a separate thread that is joined before settle pumps
 * the GUI loop. Refusals are judged against the blackout mappings that SetUp puts in the model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include "InterfaceWorld.h"
#include "TakenControls.h"
#include "common/GuiThreadListener.h"
#include "controllers/InputController.h"
#include "dialog/DmxMappingDialog.h"
#include "dialog/KeyboardMappingDialog.h"
#include "dialog/MidiMappingDialog.h"
#include "model/Application.h"
#include "model/ControlMapping.h"
#include "model/ControlMappableComponentMappings.h"

namespace {

// Payload of ApplyControlMapping: the id of the mapping being set first, the new ControlMapping
// second.
typedef GenericPairEvent<ControlMappingId, ControlMapping> ApplyEvent;

// One id per input kind for the freeze control, so each dialog edits a control that blackout's
// mappings can collide with.
const ControlMappingId kFreezeKey(ControlMappingIdGroup(CMC_FREEZE), MAPPING_TYPE_KEY);
const ControlMappingId kFreezeMidi(ControlMappingIdGroup(CMC_FREEZE), MAPPING_TYPE_MIDI);
const ControlMappingId kFreezeDmx(ControlMappingIdGroup(CMC_FREEZE), MAPPING_TYPE_DMX);

// The learn dialogs over the real input controller and a model in which
// blackout is mapped to the key J, the note C3 on channel 1 and DMX channel 9.
class LearnDialogTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        // Must run before the bus starts and before any dialog opens, so the taken checks see
        // blackout's key, note and DMX channel.
        takeControlsForBlackout(*application);
        input = std::make_shared<InputController>();
        listen(input);
        // Started only after the input controller is listening, so no posted event is dispatched
        // before it can react.
        T_StaticSingleton<EventBus>::Instance().start();
        // Drops whatever setup posted, so each test counts only the events its own steps caused.
        recorder->clear();
    }
    void TearDown() override {
        // Released before the base teardown so the controller is gone while the rest of the world
        // still exists.
        input.reset();
        InterfaceWorld::TearDown();
    }

    template <class Dialog>
    std::shared_ptr<Dialog> open() {
        // Built with no parent; the returned shared pointer keeps the dialog alive for the test,
        // and dropping it destroys the dialog, as the last MIDI test relies on.
        auto dialog = makeGuiShared<Dialog>(nullptr);
        // Registered like the input controller, so events posted on the bus, such as hardware
        // presses, reach this dialog.
        listen(dialog);
        dialog->show();
        return dialog;
    }
    // The learn buttons act when pressed, not on release.
    static void press(QDialog* dialog, const char* button) {
        // Both calls look the button up by object name; a release follows the press so the button
        // is left up for the next click.
        QTest::mousePress(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        QTest::mouseRelease(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // Whether the strip showing that text is up.
    static bool strip(QDialog* dialog, const char* text) {
        // Finds the first label whose text is exactly the given text and reports whether its
        // parent frame is not hidden; the label's own visibility is not checked.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == text) return !label->parentWidget()->isHidden();
        // A missing label fails the test here as well as returning false, so a renamed strip
        // cannot pass an EXPECT_FALSE unnoticed.
        ADD_FAILURE() << "no strip " << text;
        return false;
    }
    std::vector<ControlMapping> applied() {
        std::vector<ControlMapping> mappings;
        // Every ApplyControlMapping the recorder kept, in posting order, so applied().back() is
        // the latest mapping posted.
        for (const auto& event : recorder->of(ApplyControlMapping))
            mappings.push_back(std::dynamic_pointer_cast<ApplyEvent>(event)->getSecond());
        return mappings;
    }
    static void settle() {
        // Five rounds give queued events, including those posted from another thread, time to be
        // delivered and to cause follow-up events.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    std::shared_ptr<InputController> input;
};

// ---------------------------------------------------------------- keyboard

TEST_F(LearnDialogTest, KeyboardLearnsAFreeKeyAndAppliesIt) {
    auto dialog = open<KeyboardMappingDialog>();
    dialog->setMapping(MappingKey(), kFreezeKey);
    EXPECT_EQ(dialog->findChild<QTextEdit*>("keyText")->toPlainText().toStdString(), "");
    press(dialog.get(), "learnButton");
    EXPECT_TRUE(strip(dialog.get(), "Please press a key on your Keyboard or"));
    // OK stays disabled until learning ends, so the dialog cannot be accepted halfway through.
    EXPECT_FALSE(dialog->findChild<QPushButton*>("okButton")->isEnabled());
    QTest::keyClick(dialog.get(), Qt::Key_K);
    EXPECT_EQ(dialog->findChild<QTextEdit*>("keyText")->toPlainText().toStdString(), "K");
    // The abort hint goes away once a free key ends learning.
    EXPECT_FALSE(strip(dialog.get(), "Press ESC to abort"));
    press(dialog.get(), "okButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    auto mappings = applied();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings[0].getMappingKey().getKey(), Qt::Key_K);
    // Checks the id half of the same event, so the K lands on freeze's keyboard mapping and not on
    // another control or input kind.
    auto id = recorder->last<ApplyEvent>(ApplyControlMapping)->getFirst();
    EXPECT_EQ(id.getComponent(), CMC_FREEZE);
    EXPECT_EQ(id.getType(), MAPPING_TYPE_KEY);
}

TEST_F(LearnDialogTest, KeyboardRefusesTakenAndForbiddenKeysAndKeepsLearning) {
    auto dialog = open<KeyboardMappingDialog>();
    dialog->setMapping(MappingKey(), kFreezeKey);
    press(dialog.get(), "learnButton");
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } refused[] = {
        {"another control's key", Qt::Key_J, Qt::NoModifier},
        {"shift alone", Qt::Key_L, Qt::ShiftModifier},
        {"an arrow key", Qt::Key_Left, Qt::NoModifier},
    };
    for (const Case& c : refused) {
        QTest::keyClick(dialog.get(), static_cast<Qt::Key>(c.key), c.modifiers);
        // After each refused key the box stays empty and learning goes on, which is why the later
        // M is still taken.
        EXPECT_TRUE(strip(dialog.get(), "Key already taken")) << c.name;
        EXPECT_EQ(dialog->findChild<QTextEdit*>("keyText")->toPlainText().toStdString(), "") << c.name;
    }
    // A modifier pressed alone is not offered.
    int offered = recorder->count(KeyMappingKeyPressed);
    QTest::keyClick(dialog.get(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(recorder->count(KeyMappingKeyPressed), offered);
    QTest::keyClick(dialog.get(), Qt::Key_M);
    EXPECT_EQ(dialog->findChild<QTextEdit*>("keyText")->toPlainText().toStdString(), "M");
}

TEST_F(LearnDialogTest, KeyboardTakesItsOwnKeyBackAndPostsOncePerApply) {
    auto dialog = open<KeyboardMappingDialog>();
    // The dialog starts with J as freeze's own key, although blackout also holds J in the model.
    dialog->setMapping(MappingKey(Qt::Key_J, 0), kFreezeKey);
    press(dialog.get(), "learnButton");
    QTest::keyClick(dialog.get(), Qt::Key_J);
    EXPECT_FALSE(strip(dialog.get(), "Key already taken")) << "the control's own key is taken back";
    press(dialog.get(), "applyButton");
    // Two presses of Apply with no edit between them still give two posts.
    press(dialog.get(), "applyButton");
    EXPECT_EQ(applied().size(), 2u) << "every Apply posts";
    press(dialog.get(), "okButton");
    EXPECT_EQ(applied().size(), 2u) << "OK after Apply posts nothing more";
}

TEST_F(LearnDialogTest, KeyboardEscapeEndsLearningThenCloses) {
    auto dialog = open<KeyboardMappingDialog>();
    dialog->setMapping(MappingKey(Qt::Key_F2, 0), kFreezeKey);
    press(dialog.get(), "learnButton");
    // The first Escape only ends learning: the dialog stays up, OK is enabled again and the box
    // shows the stored F2 once more.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("okButton")->isEnabled());
    EXPECT_EQ(dialog->findChild<QTextEdit*>("keyText")->toPlainText().toStdString(), "F2");
    // With learning over, a second Escape closes the dialog as rejected and posts no mapping.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(applied().empty());
}

TEST_F(LearnDialogTest, KeyboardClearAndBackspace) {
    auto dialog = open<KeyboardMappingDialog>();
    dialog->setMapping(MappingKey(Qt::Key_F2, 0), kFreezeKey);
    // Clear leaves the dialog in a state where each Apply posts ClearSelectedKeyboardMapping
    // instead of a mapping.
    press(dialog.get(), "forgetButton");
    press(dialog.get(), "applyButton");
    press(dialog.get(), "applyButton");
    EXPECT_EQ(recorder->count(ClearSelectedKeyboardMapping), 2) << "after Clear each Apply clears";

    // Backspace while learning empties the box, ends learning and shows no refusal.
    auto second = open<KeyboardMappingDialog>();
    second->setMapping(MappingKey(Qt::Key_F2, 0), kFreezeKey);
    press(second.get(), "learnButton");
    QTest::keyClick(second.get(), Qt::Key_Backspace);
    EXPECT_EQ(second->findChild<QTextEdit*>("keyText")->toPlainText().toStdString(), "");
    EXPECT_FALSE(strip(second.get(), "Key already taken"));
    EXPECT_TRUE(second->findChild<QPushButton*>("okButton")->isEnabled());
    press(second.get(), "okButton");
    ASSERT_FALSE(applied().empty());
    // The posted mapping has no key, matching the emptied box, rather than falling back to F2.
    EXPECT_FALSE(applied().back().getMappingKey().mapped()) << "OK leaves the control without a key, as shown";
}

// ---------------------------------------------------------------- MIDI

class MidiDialogTest : public LearnDialogTest {
protected:
    // A controller message as the hardware-events thread posts it.
    void pressFromHardware(MidiChannel channel, MidiControl control, int index) {
        // The lambda captures by reference; this is fine only because the thread is joined before
        // the function returns.
        std::thread hardware([&] {
            // The fourth argument is fixed at 100 for every simulated press; the tests read back
            // only the control kind, channel and index.
            post(new GenericEvent<MappingMidi>(MidiPressed, MappingMidi(control, channel, index, 100)));
        });
        hardware.join();
        // Without settle the event posted from the other thread would not yet have reached the
        // dialog when the test checks it.
        settle();
    }
    // The combo indexes are compared straight with the channel and control enum values, so the
    // tests depend on the combo order matching the enums.
    static int channelShown(QDialog* dialog) { return dialog->findChild<QComboBox*>("channelComboBox")->currentIndex(); }
    static int kindShown(QDialog* dialog) { return dialog->findChild<QComboBox*>("eventComboBox")->currentIndex(); }
    static int indexShown(QDialog* dialog) { return dialog->findChild<QSpinBox*>("valueSpinBox")->value(); }
    std::vector<bool> learnModes() {
        std::vector<bool> modes;
        // The bool of each MidiLearnModeChanged in posting order; tests expect true when a dialog
        // opens and false when it goes away.
        for (const auto& event : recorder->of(MidiLearnModeChanged))
            modes.push_back(std::dynamic_pointer_cast<GenericIdEvent<bool>>(event)->getData());
        return modes;
    }
};

TEST_F(MidiDialogTest, AnUnmappedControlStartsAtOmniNoteZero) {
    auto dialog = open<MidiMappingDialog>();
    dialog->setMapping(MappingMidi(), kFreezeMidi);
    // An empty MappingMidi shows as omni, note, index 0, and OK posts exactly that rather than
    // refusing an unmapped value.
    EXPECT_EQ(channelShown(dialog.get()), MIDI_CHANNEL_OMNI);
    EXPECT_EQ(kindShown(dialog.get()), MIDI_CONTROL_NOTE);
    EXPECT_EQ(indexShown(dialog.get()), 0);
    press(dialog.get(), "okButton");
    auto mappings = applied();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings[0].getMappingMidi().getChannel(), MIDI_CHANNEL_OMNI);
    EXPECT_EQ(mappings[0].getMappingMidi().getControlIndex(), 0);
    EXPECT_FALSE(mappings[0].getMappingKey().mapped()) << "only the MIDI part is set";
    // Opening the dialog turned MIDI learn mode on and accepting it turned it off, one event each.
    EXPECT_EQ(learnModes(), (std::vector<bool>{true, false}));
}

TEST_F(MidiDialogTest, APressFromTheHardwareThreadIsLearnedOnTheGuiThread) {
    auto dialog = open<MidiMappingDialog>();
    dialog->setMapping(MappingMidi(), kFreezeMidi);
    press(dialog.get(), "learnButton");
    // The channel combo is locked while learning and unlocked again once a press is learned.
    EXPECT_FALSE(dialog->findChild<QComboBox*>("channelComboBox")->isEnabled());
    pressFromHardware(static_cast<MidiChannel>(3), MIDI_CONTROL_CONTROLLER, 21);
    EXPECT_EQ(channelShown(dialog.get()), 3);
    EXPECT_EQ(kindShown(dialog.get()), MIDI_CONTROL_CONTROLLER);
    EXPECT_EQ(indexShown(dialog.get()), 21);
    EXPECT_TRUE(dialog->findChild<QComboBox*>("channelComboBox")->isEnabled()) << "learning ended";
    // A press once learning is over changes nothing.
    pressFromHardware(MIDI_CHANNEL_1, MIDI_CONTROL_NOTE, 5);
    EXPECT_EQ(indexShown(dialog.get()), 21);
    press(dialog.get(), "okButton");
    ASSERT_EQ(applied().size(), 1u);
    EXPECT_EQ(applied()[0].getMappingMidi().getControlIndex(), 21);
}

TEST_F(MidiDialogTest, ATakenControlIsRefusedAndLearningGoesOn) {
    auto dialog = open<MidiMappingDialog>();
    dialog->setMapping(MappingMidi(), kFreezeMidi);
    press(dialog.get(), "learnButton");
    // Channel 1, note 60 is what SetUp gave blackout, so it is refused and the index stays at its
    // starting 0.
    pressFromHardware(MIDI_CHANNEL_1, MIDI_CONTROL_NOTE, 60);
    EXPECT_TRUE(strip(dialog.get(), "Control already taken"));
    EXPECT_EQ(indexShown(dialog.get()), 0);
    pressFromHardware(MIDI_CHANNEL_1, MIDI_CONTROL_NOTE, 62);
    EXPECT_EQ(indexShown(dialog.get()), 62);
    // An accepted press hides the refusal strip left by the earlier one.
    EXPECT_FALSE(strip(dialog.get(), "Control already taken"));
}

TEST_F(MidiDialogTest, AnOmniMappingRefusesTheSameNoteOnOneChannel) {
    ControlMapping strobe(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 40, 0));
    // Written through the reference returned by getControlMapping, so the model itself now holds
    // the omni note 40 for this component.
    application->getControlMappableComponentMappings().getControlMapping(CMC_COMPONENT_23) = strobe;
    auto dialog = open<MidiMappingDialog>();
    dialog->setMapping(strobe.getMappingMidi(), ControlMappingId(ControlMappingIdGroup(CMC_COMPONENT_23), MAPPING_TYPE_MIDI));
    press(dialog.get(), "learnButton");
    // Note 40 on one channel is refused because the model's omni mapping for 40 covers it, even
    // though that mapping is this dialog's own.
    pressFromHardware(static_cast<MidiChannel>(4), MIDI_CONTROL_NOTE, 40);
    EXPECT_TRUE(strip(dialog.get(), "Control already taken"));
    pressFromHardware(MIDI_CHANNEL_OMNI, MIDI_CONTROL_NOTE, 40);
    // Only an exact match with the dialog's own committed mapping is exempt from the taken check.
    EXPECT_FALSE(strip(dialog.get(), "Control already taken")) << "the committed mapping itself is taken back";
}

TEST_F(MidiDialogTest, ApplyingATakenMappingIsRefusedUntilEscape) {
    auto dialog = open<MidiMappingDialog>();
    // Typed in: the note of blackout, not this control's own.
    dialog->setMapping(MappingMidi(), kFreezeMidi);
    // Combo index 0 with value 60 is, per the comment above, blackout's note, entered by hand
    // instead of learned.
    dialog->findChild<QComboBox*>("channelComboBox")->setCurrentIndex(0);
    dialog->findChild<QSpinBox*>("valueSpinBox")->setValue(60);
    // A taken value is refused at OK as at learning: the dialog stays open, learn is locked and
    // nothing is posted.
    press(dialog.get(), "okButton");
    EXPECT_TRUE(dialog->isVisible()) << "OK stays open";
    EXPECT_TRUE(strip(dialog.get(), "Press ESC to abort"));
    EXPECT_TRUE(strip(dialog.get(), "Control already taken"));
    EXPECT_FALSE(dialog->findChild<QPushButton*>("learnButton")->isEnabled());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("cancelButton")->isEnabled());
    EXPECT_TRUE(applied().empty());
    // The first Escape only dismisses the refusal and unlocks learn; the second closes the dialog.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("learnButton")->isEnabled());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // Learn mode still goes off exactly once even though OK was refused on the way.
    EXPECT_EQ(learnModes(), (std::vector<bool>{true, false}));
}

TEST_F(MidiDialogTest, ApplyPostsOnceUntilTheNextEditAndClearPostsTheClear) {
    auto dialog = open<MidiMappingDialog>();
    dialog->setMapping(MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_OMNI, 11, 0), kFreezeMidi);
    press(dialog.get(), "applyButton");
    press(dialog.get(), "okButton");
    // Apply marks the shown mapping as posted, so OK with no edit in between adds nothing.
    EXPECT_EQ(applied().size(), 1u) << "Apply then OK posts once";

    auto second = open<MidiMappingDialog>();
    second->setMapping(MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_OMNI, 11, 0), kFreezeMidi);
    press(second.get(), "applyButton");
    second->findChild<QSpinBox*>("valueSpinBox")->setValue(12);
    press(second.get(), "okButton");
    // One post from the second dialog's Apply plus one from OK after the edit, on top of the first
    // dialog's one, gives 3.
    EXPECT_EQ(applied().size(), 3u) << "an edit after Apply makes OK post again";

    auto third = open<MidiMappingDialog>();
    third->setMapping(MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 11, 0), kFreezeMidi);
    press(third.get(), "forgetButton");
    // Clear resets the fields to the unmapped defaults: omni and note.
    EXPECT_EQ(channelShown(third.get()), MIDI_CHANNEL_OMNI);
    EXPECT_EQ(kindShown(third.get()), MIDI_CONTROL_NOTE);
    press(third.get(), "okButton");
    EXPECT_EQ(recorder->count(ClearSelectedMidiMapping), 1);
    // The third dialog's OK posts only the clear, so the count of applied mappings stays at 3.
    EXPECT_EQ(applied().size(), 3u);
}

TEST_F(MidiDialogTest, EscapeWhileLearningMarksNothingPending) {
    auto dialog = open<MidiMappingDialog>();
    dialog->setMapping(MappingMidi(), kFreezeMidi);
    // The edit comes before learning; the Escape that ends learning leaves OK with no pending
    // change, so no mapping is posted.
    dialog->findChild<QSpinBox*>("valueSpinBox")->setValue(30);
    press(dialog.get(), "learnButton");
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    press(dialog.get(), "okButton");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(applied().empty());
}

TEST_F(MidiDialogTest, ADialogDestroyedWithoutClosingGivesMidiBackToTheDecks) {
    {
        // The dialog is destroyed at the end of this scope without being closed or accepted.
        auto dialog = open<MidiMappingDialog>();
    }
    EXPECT_EQ(learnModes(), (std::vector<bool>{true, false}));
}

// ---------------------------------------------------------------- DMX

class DmxDialogTest : public LearnDialogTest {
protected:
    void pressFromHardware(int channel, int value) {
        // Posted from a joined worker thread with universe 0, like the MIDI helper, then the GUI
        // loop is pumped.
        std::thread hardware([&] { post(new GenericEvent<MappingDmx>(DmxPressed, MappingDmx(channel, value, 0))); });
        hardware.join();
        settle();
    }
    static QSpinBox* channel(QDialog* dialog) { return dialog->findChild<QSpinBox*>("dmxChannelValue"); }
};

TEST_F(DmxDialogTest, AnUnmappedControlStartsAtChannelOneAndTakenChannelsAreRefused) {
    auto dialog = open<DmxMappingDialog>();
    dialog->setMapping(MappingDmx(), kFreezeDmx);
    // An empty MappingDmx shows channel 1.
    EXPECT_EQ(channel(dialog.get())->value(), 1);
    channel(dialog.get())->setValue(9);
    press(dialog.get(), "okButton");
    EXPECT_TRUE(dialog->isVisible());
    // Channel 9 belongs to blackout, so OK is refused and the dialog stays open until Escape
    // dismisses the strip.
    EXPECT_TRUE(strip(dialog.get(), "Control already taken"));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    channel(dialog.get())->setValue(1);
    press(dialog.get(), "okButton");
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(applied().size(), 1u);
    MappingDmx posted = applied()[0].getMappingDmx();
    EXPECT_EQ(posted.getControlIndex(), 1);
    // A typed channel is posted with value and universe both -1, unlike a learned one, which keeps
    // the press's own value and universe.
    EXPECT_EQ(posted.getValue(), -1);
    EXPECT_EQ(posted.getUniverse(), -1);
}

TEST_F(DmxDialogTest, ALearnedPressReplacesChannelValueAndUniverse) {
    auto dialog = open<DmxMappingDialog>();
    dialog->setMapping(MappingDmx(), kFreezeDmx);
    press(dialog.get(), "learnButton");
    pressFromHardware(9, 50);
    // Channel 9 is refused while learning as well, and learning goes on to take the next press.
    EXPECT_TRUE(strip(dialog.get(), "Control already taken"));
    pressFromHardware(300, 77);
    EXPECT_EQ(channel(dialog.get())->value(), 300);
    press(dialog.get(), "okButton");
    ASSERT_EQ(applied().size(), 1u);
    MappingDmx posted = applied()[0].getMappingDmx();
    EXPECT_EQ(posted.getControlIndex(), 300);
    EXPECT_EQ(posted.getValue(), 77);
    // Channel 300, value 77 and universe 0 all come from the learned press.
    EXPECT_EQ(posted.getUniverse(), 0);
}

TEST_F(DmxDialogTest, AStoredChannelOutOfRangeIsRefusedUntilRetyped) {
    auto dialog = open<DmxMappingDialog>();
    dialog->setMapping(MappingDmx(0, 0, 0), kFreezeDmx);
    // A stored channel of 0 still displays as 1, yet OK below is refused with the range strip.
    EXPECT_EQ(channel(dialog.get())->value(), 1);
    press(dialog.get(), "okButton");
    EXPECT_TRUE(strip(dialog.get(), "Channel can only be between 1 and 512"));
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // Escape dismisses the range strip but keeps the dialog open for a new value.
    EXPECT_FALSE(strip(dialog.get(), "Channel can only be between 1 and 512"));
    channel(dialog.get())->setValue(20);
    press(dialog.get(), "okButton");
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(applied().size(), 1u);
    EXPECT_EQ(applied()[0].getMappingDmx().getControlIndex(), 20);
}

TEST_F(DmxDialogTest, ClearPostsTheClearAndShowsChannelOne) {
    auto dialog = open<DmxMappingDialog>();
    dialog->setMapping(MappingDmx(33, 0, 0), kFreezeDmx);
    press(dialog.get(), "clearButton");
    // Clear resets the shown channel to 1, and OK then posts a clear instead of channel 1.
    EXPECT_EQ(channel(dialog.get())->value(), 1);
    press(dialog.get(), "okButton");
    EXPECT_EQ(recorder->count(ClearSelectedDmxMapping), 1);
    EXPECT_TRUE(applied().empty());
}

}  // namespace
