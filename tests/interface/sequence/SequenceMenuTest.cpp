// The sequence menu over the programming controller: the list of sequences
// with thumbnails, new, rename, duplicate and delete, and the grid
// resolution chosen by hand or stored with the project.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include <tinyxml.h>

#include <QBuffer>
#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AnsweringUser.h"
#include "GridWorld.h"
#include "sequence/SequenceMenu.h"
#include "sequence/SequenceMenuEventListener.h"
#include "common/DeleteSequenceCommand.h"
#include "common/DeleteVisualCommand.h"
#include "controllers/FileSystemController.h"
#include "controllers/PerformanceController.h"
#include "model/DeckCellSequenceMappingEvent.h"

namespace {

// Puts a SequenceMenu into the grid world's window and registers its listener on the event bus, so
// the menu hears what the controller posts; each test then drives the menu's widgets and checks
// the recorder, the application model and the undo desk.
class SequenceMenuTest : public GridWorld {
protected:
    // The menu listens before showSequence runs, so whatever that call posts reaches it. The
    // recorder is cleared last, so the counts a test checks leave out the set-up's own traffic.
    void SetUp() override {
        GridWorld::SetUp();
        menu = new SequenceMenu(window.get());
        window->layout()->addWidget(menu);
        menu->show();
        listen(menu->getEventListener());
        showSequence();
        recorder->clear();
    }

    template <typename T>
    T* child(const char* name) {
        // findChild searches the menu's descendants by type and object name and yields nullptr
        // when nothing matches.
        return menu->findChild<T*>(name);
    }
    QComboBox* sequences() { return child<QComboBox>("cueCombo"); }
    QComboBox* resolution() { return child<QComboBox>("pmBeatCombo"); }

    // Reads the sequence list's entries in display order, so a test can compare the whole list at
    // once, e.g. {"Intro", "Chorus"} after adding Chorus.
    std::vector<std::string> names() {
        std::vector<std::string> list;
        for (int i = 0; i < sequences()->count(); ++i) list.push_back(sequences()->itemText(i).toStdString());
        return list;
    }

    // The main window's undo and redo: a clear asked for while the stack
    // steps (the deletion's undo selects a sequence) would delete the command
    // that runs, so the window leaves it out.
    void step(void (QUndoStack::*move)()) {
        // Only the desk's ClearUndoStack subscription is dropped, and it is restored with the same
        // one-signal filter, so clears posted outside undo or redo still reach the desk.
        Signal clear[] = {ClearUndoStack};
        T_StaticSingleton<EventBus>::Instance().removeListener(desk, 1, clear);
        (desk->stack.*move)();
        T_StaticSingleton<EventBus>::Instance().addListener(desk, 1, clear);
    }

    // (bank, cell, sequence) of every cell the saved project file maps.
    std::set<std::tuple<int, int, std::string>> savedCells() {
        // Comes back empty when the file cannot be loaded or has no mapping element, so an empty
        // set stands for both "no file" and "nothing mapped". A set makes file order irrelevant
        // and merges repeated entries.
        std::set<std::tuple<int, int, std::string>> cells;
        TiXmlDocument document;
        if (!document.LoadFile((files->getProjectsPathStr() + "Show/Project.xml").c_str())) return cells;
        TiXmlElement* grid =
            document.RootElement() ? document.RootElement()->FirstChildElement("deck_cell_sequence_mappings") : nullptr;
        for (TiXmlElement* bank = grid ? grid->FirstChildElement("bank") : nullptr; bank;
             bank = bank->NextSiblingElement("bank"))
            for (TiXmlElement* cell = bank->FirstChildElement("cell"); cell; cell = cell->NextSiblingElement("cell")) {
                // A missing number attribute leaves -1 and a missing mapped_sequence gives "", so
                // a malformed entry still shows up in the set and fails the comparison.
                int bankNumber = -1, cellNumber = -1;
                bank->QueryIntAttribute("number", &bankNumber);
                cell->QueryIntAttribute("number", &cellNumber);
                const char* name = cell->Attribute("mapped_sequence");
                cells.emplace(bankNumber, cellNumber, name ? name : "");
            }
        return cells;
    }

    // The window is the menu's Qt parent and deletes it, so the fixture never frees it.
    SequenceMenu* menu = nullptr;
};

// A click opens the editor with a proposed name, Return confirms it, and one CreateSequence is
// posted per confirmation. The second round repeats this with the keypad's Enter key.
TEST_F(SequenceMenuTest, ANewSequenceIsNamedInTheEditorAndConfirmedOnce) {
    child<QPushButton>("pushButtonAddSeq")->click();
    QLineEdit* editor = child<QLineEdit>("newSeqLineEdit");
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->text().isEmpty()) << "the controller's proposal";
    editor->setText("Chorus");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(1, recorder->count(CreateSequence));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ("Chorus", application->getProgrammingCue()->getName());
    EXPECT_EQ((std::vector<std::string>{"Intro", "Chorus"}), names());
    EXPECT_EQ("Chorus", sequences()->currentText().toStdString());

    child<QPushButton>("pushButtonAddSeq")->click();
    editor->setText("Bridge");
    QTest::keyClick(editor, Qt::Key_Enter);
    EXPECT_EQ(2, recorder->count(CreateSequence)) << "the keypad's Enter confirms once too";
}

TEST_F(SequenceMenuTest, ChoosingASequenceSelectsItAndRefillingDoesNot) {
    // Outro is created before the recorder is cleared, so the model already has a second sequence
    // when the list is refilled with it at index 1.
    post(new GenericEvent<std::string>(CreateSequence, "Outro"));
    recorder->clear();
    post(new GenericListEvent<std::string>(SequenceNames, {"Intro", "Outro"}));
    post(new GenericEvent<int>(CurrentSequenceIndex, 1));
    // Filling the list and setting its current index from the controller's events posts no
    // SelectSequence.
    EXPECT_EQ(0, recorder->count(SelectSequence));
    EXPECT_EQ("Outro", sequences()->currentText().toStdString());
    // setCurrentIndex emits the combo's change signal just as a user's pick would, and the menu
    // answers with exactly one SelectSequence, which makes Intro the programming cue again.
    sequences()->setCurrentIndex(0);
    EXPECT_EQ(1, recorder->count(SelectSequence));
    EXPECT_EQ("Intro", application->getProgrammingCue()->getName());
}

TEST_F(SequenceMenuTest, RenamingAndEscape) {
    // The rename editor opens holding the current name. Escape closes it only while the editor has
    // focus.
    child<QPushButton>("pushButtonRenameSeq")->click();
    QLineEdit* editor = child<QLineEdit>("renameSeqLineEdit");
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ("Intro", editor->text().toStdString());

    sequences()->setFocus();
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible()) << "Escape elsewhere leaves the editor open";
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());

    child<QPushButton>("pushButtonRenameSeq")->click();
    editor->setText("Verse");
    child<QPushButton>("pushButtonOkRenameSeq")->click();
    EXPECT_EQ("Verse", application->getProgrammingCue()->getName());
    EXPECT_EQ((std::vector<std::string>{"Verse"}), names());
}

// The user first answers No: the menu posts DeleteSequenceCancelled and both sequences stay. A
// DeleteSequenceConfirmed posted without a question is ignored. Then a Yes deletes Intro, and the
// deletion is the only command left on the stack.
TEST_F(SequenceMenuTest, DeletingAsksFirstAndPushesTheDeletionAloneOnTheStack) {
    post(new GenericEvent<std::string>(CreateSequence, "Outro"));
    placeCue(0, 0, 8);
    ASSERT_EQ("Intro", application->getProgrammingCue()->getName());
    AnsweringUser user;
    user.onMessage(QMessageBox::No);
    child<QPushButton>("pushButtonRemoveSeq")->click();
    ASSERT_EQ(1u, user.messages.size());
    EXPECT_EQ("Do you really want to delete this sequence?", user.messages[0].text.toStdString());
    EXPECT_EQ(1, recorder->count(DeleteSequenceCancelled));
    EXPECT_EQ(2u, application->getSequences().size());

    post(DeleteSequenceConfirmed);
    EXPECT_EQ(2u, application->getSequences().size()) << "a confirmation the menu did not ask for";

    // An empty DeleteVisualCommand plays the part of an earlier edit. Its absence afterwards shows
    // that the history was cleared before the deletion was pushed, while pushed + 1 shows the
    // deletion itself went through the desk.
    desk->stack.push(new DeleteVisualCommand({}));
    const int pushed = desk->pushed;
    user.onMessage(QMessageBox::Yes);
    child<QPushButton>("pushButtonRemoveSeq")->click();
    EXPECT_EQ(1u, application->getSequences().size());
    EXPECT_EQ(pushed + 1, desk->pushed) << "the deletion goes through the undo stack";
    ASSERT_EQ(1, desk->stack.count()) << "the edits of the deleted sequence are gone, the deletion stays";
    EXPECT_TRUE(dynamic_cast<const DeleteSequenceCommand*>(desk->stack.command(0)));
    EXPECT_EQ((std::vector<std::string>{"Outro"}), names());
    EXPECT_EQ("Outro", application->getProgrammingCue()->getName());
}

// The deletion takes the sequence's deck cells and thumbnail with it; one undo
// gives all back (in the model, the saved project and on the disk), one redo
// takes all again, any number of times.
TEST_F(SequenceMenuTest, UndoingADeletionGivesBackTheCellsAndTheThumbnail) {
    // Both controllers stay registered for this test only, alongside the fixture's listeners.
    Registered<PerformanceController> performance;
    Registered<FileSystemController> saver;
    const std::string folder =
        T_StaticSingleton<ServiceManager>::Instance().getPersistanceService()->createAndGetCurrentSequenceFolder();
    // A 16 by 8 blue picture is encoded as BMP in memory. After an undo, the file on disk is
    // compared with these exact bytes.
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "BMP"));
    // Two cells in different banks, (0, 0) and (5, 17), so the restore is checked beyond a single
    // bank and cell.
    const std::pair<unsigned short, unsigned short> held[] = {{0, 0}, {5, 17}};

    struct Case {
        const char* name;
        bool thumbnail;
    };
    // Bars has a thumbnail file and Rain has none. The second case checks that an undo writes no
    // file where there was none.
    const Case cases[] = {{"Bars", true}, {"Rain", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string thumbnailPath = folder + c.name + ".tmb";
        Sequence* deleted = addSequence(c.name);
        for (const auto& [bank, cell] : held)
            application->getDeckCellSequenceMappings().mapSequence(bank, cell, deleted);
        if (c.thumbnail) {
            QFile file(QString::fromStdString(thumbnailPath));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bmp) == bmp.size());
        }
        post(new GenericEvent<std::string>(SelectSequence, c.name));
        // Saving first gives a baseline of {(0, 0, name), (5, 17, name)} in the project file,
        // which the assertion below confirms before anything is deleted.
        post(SaveProject);
        std::set<std::tuple<int, int, std::string>> mapped;
        for (const auto& [bank, cell] : held) mapped.emplace(bank, cell, c.name);
        ASSERT_EQ(mapped, savedCells());

        AnsweringUser user;
        user.onMessage(QMessageBox::Yes);
        child<QPushButton>("pushButtonRemoveSeq")->click();
        // The stack was cleared at the end of the previous case, so the deletion is its only
        // command.
        ASSERT_EQ(1, desk->stack.count());

        // Cycle 0 checks the state after the click, cycle 1 the state after a redo. Each cycle
        // undoes and then redoes, so undo and redo each run twice.
        for (int cycle = 0; cycle < 2; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            EXPECT_EQ(nullptr, application->getSequenceByName(c.name));
            for (const auto& [bank, cell] : held)
                EXPECT_EQ(nullptr, application->getDeckCellSequenceMappings().getMappedSequence(bank, cell))
                    << "bank " << bank << " cell " << cell;
            EXPECT_TRUE(savedCells().empty());
            EXPECT_FALSE(std::filesystem::exists(thumbnailPath));

            // Cleared so the DeckThumbnailsReady count below covers the undo alone.
            recorder->clear();
            step(&QUndoStack::undo);
            Sequence* back = application->getSequenceByName(c.name);
            ASSERT_NE(nullptr, back);
            EXPECT_EQ(back, application->getProgrammingCue());
            for (const auto& [bank, cell] : held)
                EXPECT_EQ(back, application->getDeckCellSequenceMappings().getMappedSequence(bank, cell))
                    << "bank " << bank << " cell " << cell;
            EXPECT_EQ(mapped, savedCells());
            EXPECT_EQ(1, recorder->count(DeckThumbnailsReady)) << "the decks' pictures and cell menus are read anew";
            EXPECT_EQ(c.thumbnail, std::filesystem::exists(thumbnailPath)) << "nothing is written without a thumbnail";
            if (c.thumbnail) {
                QFile file(QString::fromStdString(thumbnailPath));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(bmp, file.readAll());
            }
            // findText gives -1 when the name is not listed, which the next assertion rejects.
            const int entry = sequences()->findText(QString::fromStdString(c.name));
            ASSERT_LE(0, entry);
            EXPECT_EQ(c.thumbnail, !sequences()->itemIcon(entry).isNull());
            // The last mapping event holds the table indexed by bank and then by cell. at throws
            // if either entry is missing, which fails the test.
            auto decks = recorder->last<DeckCellSequenceMappingEvent>(DeckCellSequenceMapping);
            ASSERT_TRUE(decks) << "the decks rebuild their cells and cell menus";
            for (const auto& [bank, cell] : held)
                EXPECT_EQ(c.name, decks->getDeckCellSequenceMappings().at(bank).at(cell).getSequenceName());
            EXPECT_EQ(1, desk->stack.count()) << "the deletion can be redone";

            step(&QUndoStack::redo);
        }
        EXPECT_EQ(nullptr, application->getSequenceByName(c.name));
        EXPECT_FALSE(std::filesystem::exists(thumbnailPath));
        // Clears the history so the next case again starts with the deletion alone on the stack.
        desk->stack.clear();
    }
}

// The last sequence is not deleted: the user is told so, and the history of
// edits stays as it was, with no deletion on it.
TEST_F(SequenceMenuTest, ARefusedDeletionLeavesTheHistoryAlone) {
    // Only Intro exists, so a confirmed deletion is refused. Exactly one ShowMessage carries
    // MESSAGE_LAST_SEQUENCE, no clear is posted, nothing is pushed, and the empty command stays as
    // the only entry.
    desk->stack.push(new DeleteVisualCommand({}));
    const int pushed = desk->pushed;
    AnsweringUser user;
    user.onMessage(QMessageBox::Yes);
    child<QPushButton>("pushButtonRemoveSeq")->click();
    EXPECT_EQ(1u, application->getSequences().size());
    EXPECT_EQ(1, recorder->count(ShowMessage));
    EXPECT_EQ(MESSAGE_LAST_SEQUENCE, lastMessage());
    EXPECT_EQ(0, recorder->count(ClearUndoStack));
    EXPECT_EQ(pushed, desk->pushed);
    ASSERT_EQ(1, desk->stack.count());
    EXPECT_TRUE(dynamic_cast<const DeleteVisualCommand*>(desk->stack.command(0)));
}

TEST_F(SequenceMenuTest, TheResolutionChosenOrStoredIsTheGrids) {
    SequenceGridSize& size = T_StaticSingleton<SequenceGridSize>::Instance();
    // A resolution coming from the project sets both the combo and the shared SequenceGridSize,
    // but posts no SetCellsPerBeat because nobody chose it by hand.
    post(new GenericEvent<int>(CellsPerBeatIndex, 2));
    EXPECT_EQ("4 cells/beat", resolution()->currentText().toStdString());
    EXPECT_EQ(2, size.getCellsPerBeatIndex()) << "the project's resolution is applied";
    EXPECT_EQ(0, recorder->count(SetCellsPerBeat));
    // Lets the queued dimension update go out; at index 2 the test expects cells 30 wide with
    // divider 2.
    QCoreApplication::processEvents();
    auto dimensions = recorder->last<GenericEvent<VisualDimension>>(SequenceGridDimensions);
    ASSERT_TRUE(dimensions);
    EXPECT_EQ(30, dimensions->getData().getCellWidth());
    EXPECT_EQ(2, dimensions->getData().getCellNumberDivider());

    // Index 9 is outside the combo's list, so both the combo and SequenceGridSize keep index 2.
    post(new GenericEvent<int>(CellsPerBeatIndex, 9));
    EXPECT_EQ(2, size.getCellsPerBeatIndex()) << "an index outside the list changes nothing";

    recorder->clear();
    placeCue(0, 0, 8);
    resolution()->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, the signal Qt sends for a user's choice, so
    // the test emits it itself. Index 3 then reaches the grid size, the SetCellsPerBeat event, the
    // 20-wide cells and the application.
    Q_EMIT resolution()->activated(3);
    EXPECT_EQ(3, size.getCellsPerBeatIndex());
    EXPECT_EQ(3, recorder->last<GenericEvent<int>>(SetCellsPerBeat)->getData());
    EXPECT_EQ(20, recorder->last<GenericEvent<VisualDimension>>(SequenceGridDimensions)->getData().getCellWidth());
    EXPECT_EQ(3, application->getCellsPerBeatIndex());
    auto* cue = grid->cueItems().at(0);
    EXPECT_EQ(QRectF(20, 0, 160, 20), cue->getBox()) << "the grid is drawn anew at 8 columns per beat";
}

// The stored picture is red with a blue top row. A blue pixel at the icon's bottom row, (3, 7),
// shows that the menu flips the image vertically. ORing in 0xFF000000 makes the alpha opaque, so
// only the colour is compared. "Missing" has no file and gets no icon.
TEST_F(SequenceMenuTest, EntriesShowTheirThumbnails) {
    auto persistence = T_StaticSingleton<ServiceManager>::Instance().getPersistanceService();
    const std::string folder = persistence->createAndGetCurrentSequenceFolder();
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int x = 0; x < 16; ++x) picture.setPixel(x, 0, qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "Intro.tmb"), "PNG"));
    post(new GenericListEvent<std::string>(SequenceNames, {"Intro", "Missing"}));
    const QIcon shown = sequences()->itemIcon(0);
    ASSERT_FALSE(shown.isNull());
    const QImage image = shown.pixmap(16, 8).toImage();
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(3, 7) | 0xFF000000) << "turned the right way up";
    EXPECT_TRUE(sequences()->itemIcon(1).isNull());
}

TEST_F(SequenceMenuTest, AFreshThumbnailDoesNotSelectTheSequenceAgain) {
    // Selecting it again would drop the cue selection and clear the undo stack
    // after every edit, since each edit redraws the thumbnail.
    auto persistence = T_StaticSingleton<ServiceManager>::Instance().getPersistanceService();
    const std::string folder = persistence->createAndGetCurrentSequenceFolder();
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // With the cue's path set to the folder, getSequenceThumbnail names the file the menu reloads
    // when SequenceThumbnailReady arrives.
    application->getProgrammingCue()->setSequencePath(folder);
    ASSERT_TRUE(picture.save(QString::fromStdString(application->getProgrammingCue()->getSequenceThumbnail()), "PNG"));
    recorder->clear();
    post(SequenceThumbnailReady);
    EXPECT_FALSE(sequences()->itemIcon(0).isNull()) << "the icon is updated";
    EXPECT_EQ(0, recorder->count(SelectSequence));
    EXPECT_EQ(0, recorder->count(ClearUndoStack));
}

TEST_F(SequenceMenuTest, ControlsExplainThemselves) {
    // Entering the resolution combo posts its help text, and HoverLeave posts an empty string,
    // which clears it.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(1, 1));
    QApplication::sendEvent(resolution(), &enter);
    EXPECT_EQ("Select the resolution for the sequence grid in beats.",
              recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
    QApplication::sendEvent(resolution(), &leave);
    EXPECT_EQ("", recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
}

}  // namespace
