/*
 * Checks the edit-mappings list as it is filled by the real key-mappings controller from the
 * model. SetUp gives four inputs to three controls, then posts RequestControlMappings so the
 * controller answers with a ControlMappingsList event that fills the view before it is shown.
 * Tests click rows at their on-screen centre, press keys on the list, and read back row texts,
 * button states, the list's context actions, the model and the DeleteControlMappings events. Edits
 * go through the learn dialog, whose run is answered by an AnsweringUser callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "AnsweringUser.h"
#include "InterfaceWorld.h"
#include "controllers/KeyMappingsController.h"
#include "dialog/EditMappingsDialog.h"
#include "dialog/MidiMappingDialog.h"
#include "model/Application.h"
#include "model/ControlMappableComponentMappings.h"
#include "model/ControlMappingsGroup.h"
#include "model/Deck.h"
#include "uiwidget/EditMappingsTreeWidgetItem.h"
#include "uiwidget/MappingsListView.h"

namespace {

// The list's payload: control groups and their mappings in two parallel vectors.
typedef GenericPairEvent<std::vector<ControlMappingIdGroup>, std::vector<ControlMapping>> MappingsListEvent;

// The edit-mappings dialog over the real key-mappings controller, as the main
// menu shows it: the list is refilled before the dialog runs.
class MappingsListTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        // Taken by reference so both setters below change the model's own cell mapping; this cell
        // gets two inputs and so two rows.
        ControlMapping& cell = application->getDeckA().getDeckCellControlMappings()->getControlMapping(4);
        cell.setMappingKey(MappingKey(Qt::Key_Q, 0));
        cell.setMappingDmx(MappingDmx(12, 0, 0));
        application->getDeckB().getDeckBankControlMappings()->getControlMapping(15).setMappingMidi(
            MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 48, 0));
        application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingMidi(
            MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 7, 0));
        controller = std::make_shared<KeyMappingsController>();
        listen(controller);
        T_StaticSingleton<EventBus>::Instance().start();
        dialog = std::make_unique<EditMappingsDialog>(nullptr);
        list = dialog->getMappingsList();
        // Posted after the controller listens and the bus runs, and before show, so the rows are
        // in place when the dialog appears.
        post(RequestControlMappings);
        dialog->show();
        // Cleared after the refill, so tests see only the events their own steps cause.
        recorder->clear();
    }
    void TearDown() override {
        // The dialog goes first, while the controller it was filled from still exists.
        dialog.reset();
        controller.reset();
        InterfaceWorld::TearDown();
    }

    std::vector<std::string> rows() {
        std::vector<std::string> texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts.push_back((list->topLevelItem(row)->text(0) + " | " + list->topLevelItem(row)->text(1)).toStdString());
        return texts;
    }
    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(name); }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Clicks the centre of the row's rect on the viewport, as a mouse would, so selection
        // rules for mouse input apply.
        QRect area = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, area.center());
    }
    QStringList menuEntries() {
        QStringList texts;
        for (QAction* action : list->actions()) texts << action->text();
        return texts;
    }

    std::shared_ptr<KeyMappingsController> controller;
    std::unique_ptr<EditMappingsDialog> dialog;
    MappingsListView* list = nullptr;
    AnsweringUser user;
};

TEST_F(MappingsListTest, OneRowPerAssignedInputInTheControllersOrder) {
    // One row per mapped input, not per control: the cell holding a key and a DMX channel appears
    // twice, and the 0-based indexes 4 and 15 show as 5 and 16.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Deck A Cell 5 | Keyboard Q", "Deck A Cell 5 | DMX 12",
                                                "Deck B Tabs 16 | MIDI C2", "Freeze | MIDI 1/cc7"}));
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Edit Mappings");
    EXPECT_FALSE(button("editButton")->isEnabled());
    EXPECT_FALSE(button("deleteButton")->isEnabled());
}

TEST_F(MappingsListTest, SelectionsDecideTheButtonsAndTheMenu) {
    clickRow(0);
    EXPECT_TRUE(button("editButton")->isEnabled());
    EXPECT_TRUE(button("deleteButton")->isEnabled());
    EXPECT_EQ(menuEntries().join("|").toStdString(), "&Edit...|&Delete...");
    clickRow(2, Qt::ControlModifier);
    // With two rows selected Edit turns off and only Delete remains, both on the button and in the
    // context actions.
    EXPECT_FALSE(button("editButton")->isEnabled());
    EXPECT_TRUE(button("deleteButton")->isEnabled());
    EXPECT_EQ(menuEntries().join("|").toStdString(), "&Delete...");
    // A selection made from the keyboard is dropped whole.
    clickRow(0);
    // Selections grown from the keyboard are cleared completely rather than kept in part.
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(button("deleteButton")->isEnabled());
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(MappingsListTest, DeletingClearsOnlyTheChosenParts) {
    clickRow(1);
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    ControlMapping& cell = application->getDeckA().getDeckCellControlMappings()->getControlMapping(4);
    EXPECT_FALSE(cell.getMappingDmx().mapped());
    EXPECT_TRUE(cell.getMappingKey().mapped()) << "the keyboard row of the same control stays";
    EXPECT_EQ(rows().size(), 3u);
    // Deleting refills the list, and the refill leaves nothing selected.
    EXPECT_FALSE(button("deleteButton")->isEnabled()) << "the refill drops the selection";

    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    clickRow(2, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Delete);
    // All three remaining rows selected by control-click go out in a single DeleteControlMappings
    // event.
    auto deleted = recorder->last<GenericListEvent<ControlMappingId>>(DeleteControlMappings);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->getList().size(), 3u);
    EXPECT_TRUE(rows().empty());

    recorder->clear();
    QTest::keyClick(list, Qt::Key_Backspace);
    deleted = recorder->last<GenericListEvent<ControlMappingId>>(DeleteControlMappings);
    // Backspace also deletes, and with no selection it still posts the event with an empty list.
    ASSERT_TRUE(deleted) << "with nothing selected an empty deletion is posted";
    EXPECT_TRUE(deleted->getList().empty());
}

TEST_F(MappingsListTest, EditingARowRunsItsLearnDialogAndRefills) {
    // Runs in place of the user for the dialog the list opens; what it returns is taken as the
    // dialog's result.
    user.onDialog([](QDialog* learn) {
        EXPECT_TRUE(dynamic_cast<MidiMappingDialog*>(learn));
        EXPECT_EQ(learn->findChild<QSpinBox*>("valueSpinBox")->value(), 7);
        learn->findChild<QSpinBox*>("valueSpinBox")->setValue(9);
        QTest::mouseClick(learn->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        return learn->result();
    });
    // A double click: its press selects the row, then the view reports it.
    clickRow(3);
    // Emitted by hand because the click above only selects; the signal is what opens the learn
    // dialog.
    emit list->itemDoubleClicked(list->topLevelItem(3), 0);
    EXPECT_EQ(user.dialogsRun, 1);
    // After the learn dialog is accepted the list is refilled, showing the new control index and
    // no selection.
    EXPECT_EQ(rows().back(), "Freeze | MIDI 1/cc9");
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).getMappingMidi().getControlIndex(), 9);
}

TEST_F(MappingsListTest, ListsOfDifferentLengthsAreWalkedToTheShorter) {
    std::vector<ControlMappingIdGroup> groups = {ControlMappingIdGroup(CMC_FREEZE), ControlMappingIdGroup(CMC_BLACKOUT)};
    std::vector<ControlMapping> mappings = {ControlMapping(MappingKey(Qt::Key_F, 0))};
    post(new MappingsListEvent(ControlMappingsList, groups, mappings));
    // Rows are built pairwise only while both vectors have entries, so the blackout group with no
    // mapping gets no row.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Freeze | Keyboard F"}));
    // An answer of another class leaves the list alone.
    post(new GenericEvent<int>(ControlMappingsList, 3));
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(MappingsListTest, ClosingPostsNothingAndReopeningShowsTheCurrentState) {
    QTest::mouseClick(button("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // Closing posts no event at all, including no request for mappings.
    EXPECT_TRUE(recorder->signalList().empty());
    application->getControlMappableComponentMappings().getControlMapping(CMC_BLACKOUT).setMappingKey(MappingKey(Qt::Key_B, 0));
    post(RequestControlMappings);
    dialog->show();
    // The row appears only because a new request refills the list before it is shown again.
    EXPECT_EQ(rows().back(), "Blackout | Keyboard B");
}

}  // namespace
