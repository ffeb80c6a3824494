/*
 * Tests the sequence cells of both deck widgets over the real controllers: clipboard shortcuts,
 * the delete keys, drag and drop, the cell's pop-up menu, editing mode, hover help, overlay sizes
 * and the bank selector. Each action is checked in three places. nameAt reads the application's
 * mapping table, pushed counts commands on the undo desk's stack, and the recorder holds the
 * events posted. cell() takes a 1-based bank and cell, while the mapping table is 0-based:
 * cell(deckA, 1, 3) is mapping (0, 2).
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "AnsweringUser.h"
#include "DeckWorld.h"
#include "common/AddSequenceCellMappingCommand.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "common/DeleteSequenceCellMappingCommand.h"
#include "common/MoveSequenceCellMappingCommand.h"
#include "deck/BankControlMapping.h"
#include "deck/PFSequenceWidgetPopUpMenu.h"
#include "common/TabControlMappingOverlay.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappings.h"
#include "model/SequenceCellMappingEvent.h"

namespace {

// These are the thumbnail colours; "Outro" gets kRed on both halves.
const QColor kRed(220, 20, 20);
const QColor kBlue(20, 20, 220);

// The cells of both decks over the real controllers, with three sequences:
// "Intro" on the first cell and "Drop" on the second of deck bank 1.
class SequenceCellTest : public DeckWorld {
protected:
    void SetUp() override {
        DeckWorld::SetUp();
        startEngine();
        addSequence("Intro", kRed, kBlue);
        addSequence("Drop", kBlue, kRed);
        addSequence("Outro", kRed, kRed);
        map(0, 0, "Intro");
        map(0, 1, "Drop");
        // The clipboard is emptied so that a name left over from an earlier test cannot make Paste
        // available.
        QApplication::clipboard()->clear();
        recorder->clear();
    }

    std::string nameAt(int bank, int cell) {
        Sequence* sequence = application->getDeckCellSequenceMappings().getMappedSequence(static_cast<unsigned short>(bank), static_cast<unsigned short>(cell));
        // A free cell gives an empty string, so tests compare a cleared cell with "".
        return sequence ? sequence->getName() : std::string();
    }
    template <class Command>
    int pushed() {
        int count = 0;
        // Counts commands of one type anywhere on the stack. After a cut and two deletions, the
        // count for DeleteSequenceCellMappingCommand is 3.
        for (int i = 0; i < window->stack.count(); ++i) count += dynamic_cast<const Command*>(window->stack.command(i)) ? 1 : 0;
        return count;
    }
    // Sends a drop of the data (taken over) onto the cell; true when the cell took it.
    bool drop(PFSequenceWidget* target, QMimeData* given) {
        // The mime data is deleted when drop returns, whether or not the cell took it.
        std::unique_ptr<QMimeData> data(given);
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused enter means the drop is never sent, as with a real drag.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        settle();
        return dropped.isAccepted();
    }

    AnsweringUser user;
};

TEST_F(SequenceCellTest, CopyAndPasteGoThroughUndoableCommands) {
    PFSequenceWidget* intro = cell(deckA, 1, 1);
    PFSequenceWidget* free = cell(deckA, 1, 3);
    intro->setFocus();
    QTest::keyClick(intro, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C on bank 1 cell 1 (Intro) and Ctrl+V on cell 3 put Intro into mapping (0, 2).
    QTest::keyClick(free, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(nameAt(0, 2), "Intro");
    EXPECT_EQ(free->getSequenceName(), "Intro") << "the engine's new grid shows it";
    EXPECT_TRUE(free->isSelected()) << "a paste also triggers the cell";
    window->stack.undo();
    settle();
    EXPECT_EQ(nameAt(0, 2), "");
    EXPECT_TRUE(cell(deckA, 1, 3)->getSequenceName().empty());
}

TEST_F(SequenceCellTest, PastingNothingOrAnotherProgramsDataChangesNothing) {
    // The first paste meets an empty clipboard. The second meets data that holds only the name
    // format, set directly rather than copied from a cell. Neither pushes a command.
    QTest::keyClick(cell(deckA, 1, 2), Qt::Key_V, Qt::ControlModifier);
    auto* foreign = new QMimeData();
    foreign->setData(PFSequenceWidget::NameFormat, "Outro");
    QApplication::clipboard()->setMimeData(foreign);
    QTest::keyClick(cell(deckA, 1, 2), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(window->stack.count(), 0);
    EXPECT_EQ(nameAt(0, 1), "Drop");
}

TEST_F(SequenceCellTest, CutClearAndTheDeleteKeys) {
    // Cut removes Intro from mapping (0, 0) through a delete command and leaves the name on the
    // clipboard.
    QTest::keyClick(cell(deckA, 1, 1), Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(nameAt(0, 0), "");
    EXPECT_EQ(pushed<DeleteSequenceCellMappingCommand>(), 1);
    QTest::keyClick(cell(deckA, 1, 5), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(nameAt(0, 4), "Intro") << "cut puts the name on the clipboard";

    // In keyboard learning Backspace is a key to learn, not a deletion.
    post(new GenericEvent<ControlMappingMode>(SetControlMappingMode, CONTROL_MAPPING_MODE_KEYBOARD));
    settle();
    int before = window->stack.count();
    // Backspace on the mapped cell 2 pushes nothing while keyboard learning is on.
    QTest::keyClick(cell(deckA, 1, 2), Qt::Key_Backspace);
    EXPECT_EQ(window->stack.count(), before);
    post(new GenericEvent<ControlMappingMode>(SetControlMappingMode, CONTROL_MAPPING_MODE_MIDI));
    settle();
    QTest::keyClick(cell(deckA, 1, 2), Qt::Key_Delete);
    EXPECT_EQ(pushed<DeleteSequenceCellMappingCommand>(), 2) << "in the other learning modes the key deletes";
    post(new GenericEvent<ControlMappingMode>(SetControlMappingMode, CONTROL_MAPPING_MODE_NONE));
    settle();
    // Cell 9 of bank 1 has nothing mapped, yet Backspace still pushes a deletion.
    QTest::keyClick(cell(deckA, 1, 9), Qt::Key_Backspace);
    EXPECT_EQ(pushed<DeleteSequenceCellMappingCommand>(), 3) << "an empty cell pushes a deletion too";
}

TEST_F(SequenceCellTest, DropsMoveAMappingOntoAFreeCellOfTheReceivingDeck) {
    // The drag data names Intro from deck A's bank 1 cell 1, and the drop lands on deck B's cell
    // 4, so mapping (0, 3) is filled and (0, 0) emptied.
    ASSERT_TRUE(drop(cell(deckB, 1, 4), PFSequenceWidget::makeDragData("Intro", 1, 1)));
    ASSERT_EQ(pushed<MoveSequenceCellMappingCommand>(), 1);
    auto mapped = recorder->last<SequenceCellMappingEvent>(MapSequenceToCell);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->getDeckId(), DECK_B) << "the move carries the receiving deck";
    EXPECT_EQ(nameAt(0, 3), "Intro");
    EXPECT_EQ(nameAt(0, 0), "");
    EXPECT_TRUE(cell(deckA, 1, 1)->getSequenceName().empty());
    // Undoing the single move command restores both the mapping and deck A's display.
    window->stack.undo();
    settle();
    EXPECT_EQ(nameAt(0, 0), "Intro");
    EXPECT_EQ(cell(deckA, 1, 1)->getSequenceName(), "Intro");
}

TEST_F(SequenceCellTest, DropsThatAreNotACellsSequenceAreRefused) {
    // Sets the three cell formats by hand instead of through makeDragData.
    auto foreign = [] {
        auto* data = new QMimeData();
        data->setData(PFSequenceWidget::NameFormat, "Intro");
        data->setData(PFSequenceWidget::CellFormat, "1");
        data->setData(PFSequenceWidget::BankFormat, "1");
        return data;
    };
    struct Case {
        const char* name;
        QMimeData* data;
        // Target 2 is Drop's mapped cell and target 6 is a free cell. makeDragData takes the name,
        // then the cell, then the bank.
        int target;
    } cases[] = {
        {"onto a mapped cell", PFSequenceWidget::makeDragData("Intro", 1, 1), 2},
        {"from another program", foreign(), 6},
        {"cell 37", PFSequenceWidget::makeDragData("Intro", 37, 1), 6},
        {"bank 0", PFSequenceWidget::makeDragData("Intro", 1, 0), 6},
        {"a name too long", PFSequenceWidget::makeDragData(std::string(300, 'x'), 1, 1), 6},
    };
    // Each case has to be refused, and no case may push anything onto the stack.
    for (const Case& c : cases) EXPECT_FALSE(drop(cell(deckA, 1, c.target), c.data)) << c.name;
    EXPECT_EQ(window->stack.count(), 0);
}

TEST_F(SequenceCellTest, TheMenuOffersWhatFitsTheCell) {
    ASSERT_TRUE(deckA->getPopUpMenu()->getMenu());
    user.chooseMenuEntry("");
    // Clicking the edit button of the free cell 3 opens the menu. user records its entries and
    // chooses none.
    QTest::mouseClick(cell(deckA, 1, 3), Qt::LeftButton, Qt::NoModifier,
                      cell(deckA, 1, 3)->getEditButton()->geometry().center());
    ASSERT_EQ(user.menus.size(), 1u);
    EXPECT_EQ(user.menus[0].join("|").toStdString(),
              "Copy (disabled)|Paste (disabled)|Cut (disabled)|Clear (disabled)|Set Sequence...|Edit (disabled)|Grab Thumbnail")
        << "an empty marked cell";
    // The sequence list has every sequence with its thumbnail, the cell's own checked.
    auto actions = deckA->getPopUpMenu()->getSequenceActions();
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0]->text().toStdString(), "Intro");
    EXPECT_FALSE(actions[0]->icon().isNull());
    // checkSequence ticks at most the named sequence, and an empty name leaves none ticked.
    deckA->getPopUpMenu()->checkSequence("Drop");
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_FALSE(actions[0]->isChecked());
    deckA->getPopUpMenu()->checkSequence("");
    EXPECT_FALSE(actions[1]->isChecked());

    // Choosing a sequence sets it; Edit opens it in programming mode.
    user.chooseMenuEntry("Outro");
    cell(deckA, 1, 3)->editSequenceButtonClicked();
    settle();
    EXPECT_EQ(nameAt(0, 2), "Outro");
    user.chooseMenuEntry("Edit");
    cell(deckA, 1, 3)->editSequenceButtonClicked();
    // Choosing Edit on cell 3, which now holds Outro, posts both events read below.
    auto selected = recorder->last<GenericEvent<std::string>>(SelectSequence);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->getData(), "Outro");
    auto mode = recorder->last<GenericEvent<int>>(SwitchApplicationMode);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->getData(), 1);

    // An unmarked cell offers no thumbnail grab; Paste once a name was copied.
    QTest::keyClick(cell(deckA, 1, 1), Qt::Key_C, Qt::ControlModifier);
    user.chooseMenuEntry("");
    cell(deckA, 1, 2)->editSequenceButtonClicked();
    EXPECT_EQ(user.menus.back().join("|").toStdString(), "Copy|Paste|Cut|Clear|Set Sequence...|Edit");
    user.chooseMenuEntry("Grab Thumbnail");
    cell(deckA, 1, 3)->editSequenceButtonClicked();
    auto grab = recorder->last<DeckCellEvent>(SaveDeckCellThumbnail);
    ASSERT_TRUE(grab) << "the deck controller asks the playback for the thumbnail";
    // The event carries the 0-based number 2 for cell 3.
    EXPECT_EQ(grab->getCellNumber(), 2);
}

TEST_F(SequenceCellTest, EditingModeShowsTheEditButtonsOnBothDecks) {
    post(ToggleSequenceCellEditingMode);
    settle();
    EXPECT_FALSE(cell(deckA, 1, 1)->getEditButton()->isVisible());
    // Bank 16 cell 36 of deck B is the farthest cell the tests address, so the first toggle
    // reaches every cell of both decks.
    EXPECT_FALSE(cell(deckB, 16, 36)->getEditButton()->isVisible());
    post(ToggleSequenceCellEditingMode);
    settle();
    // A second toggle shows the edit buttons again.
    EXPECT_TRUE(cell(deckB, 1, 1)->getEditButton()->isVisible());
}

TEST_F(SequenceCellTest, LeavingACellClearsTheHoverHelp) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cell(deckA, 1, 1), &leave);
    auto help = recorder->last<GenericEvent<std::string>>(ShowHelpText);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->getData(), "");
}

TEST_F(SequenceCellTest, TheCellOverlayKeepsItsKeyLabelInProportion) {
    PFSequenceWidget* widget = cell(deckA, 1, 1);
    widget->setFixedSize(100, 75);
    settle();
    QLabel* key = widget->getOverlay()->findChild<QLabel*>("mappedKey");
    // With a 100x75 cell, the label and the edit button are both 15 high, a fifth of 75. The label
    // at y 60 ends at the cell's bottom edge.
    EXPECT_EQ(key->size(), QSize(38, 15));
    EXPECT_EQ(key->pos(), QPoint(0, 60));
    EXPECT_EQ(key->font().pointSize(), 7);
    EXPECT_EQ(widget->getEditButton()->height(), 15);
}

TEST_F(SequenceCellTest, BankSelectorsCarryABankOverlayPerButton) {
    BankControlMapping selector;
    selector.setDeck(DECK_B);
    selector.createBankOverlays();
    // Overlay indices run from 0 to 15, while button texts run from "1" to "16".
    for (int bank = 0; bank < 16; ++bank) {
        EXPECT_EQ(selector.getBankOverlay(bank)->getComponent(), CMC_DECK_B_TABS);
        EXPECT_EQ(selector.getBankOverlay(bank)->getBankIndex(), bank);
        EXPECT_EQ(selector.getBankButton(bank)->text().toStdString(), std::to_string(bank + 1));
    }
    // Index 16 is past the last bank and gives no overlay.
    EXPECT_FALSE(selector.getBankOverlay(16));
    selector.show();
    recorder->clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g");
    // The last constructor argument marks the press as an auto-repeat. Two repeats follow the
    // first press, yet only one KeyPressed is recorded.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g", true);
    QApplication::sendEvent(&selector, &press);
    QApplication::sendEvent(&selector, &repeat);
    QApplication::sendEvent(&selector, &repeat);
    EXPECT_EQ(recorder->count(KeyPressed), 1) << "a held key is offered once";
}

}  // namespace
