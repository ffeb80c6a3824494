/*
 * Helpers that let the end-to-end tests drive the running program the way a user does: by clicking
 * widgets found by object name, triggering menu actions and then waiting for the model or the
 * screen to change. The model and file services are reached through the service manager singleton.
 * The LED node's output is read back from the frames the node thread last saw. Helpers that use
 * fatal gtest assertions return void, so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop on
 * the first failed step. Several need an order: a mode is entered first, and addPicture needs a
 * sequence already shown.
 */
#include "Driving.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAbstractItemModel>
#include <QApplication>
#include <QColorDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

#include "AnsweringUser.h"
#include "EventRecorder.h"
#include "NodeThread.h"
#include "common/QCustomDial.h"
#include "core/FileSystemService.h"
#include "core/ServiceManager.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/Sequence.h"
#include "model/VisualPositionElement.h"
#include "preview/VideoControls.h"
#include "sequence/SequanceVisualElement.h"
#include "sequence/SequenceGrid.h"
#include "visuallistwidget/DirView.h"
#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDevicesView.h"

namespace fs = std::filesystem;

// May be null while the program is still starting, which is why every test checks it before use.
std::shared_ptr<Application> application() { return T_StaticSingleton<ServiceManager>::Instance().getApplication(); }

std::shared_ptr<FileSystemService> fileSystem() {
    return T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
}

// With no widget given, the whole main window is grabbed. A failed save is only a non-fatal
// failure that names the file, so a test goes on without its screenshot.
void screenshot(const std::string& name, QWidget* shown) {
    fs::create_directories(LUMIVANE_ARTEFACTS_DIR);
    const std::string file = std::string(LUMIVANE_ARTEFACTS_DIR) + "/endtoend-" + name + ".png";
    EXPECT_TRUE((shown ? shown : program().window)->grab().save(QString::fromStdString(file))) << file;
}

// Returns the full path on success and an empty string if Qt cannot save the image, so callers
// test for emptiness. For example, "red.png" is saved as <home>/Pictures/red.png, the folder the
// file browser can show.
std::string savePicture(const std::string& name, const QImage& image) {
    fs::create_directories(program().home + "/Pictures");
    const std::string picture = program().home + "/Pictures/" + name;
    return image.save(QString::fromStdString(picture)) ? picture : std::string();
}

// XDG_DATA_HOME is used only when it is set and not empty; otherwise the folder is under
// <home>/.local/share, followed by the program's own folders, Projects and the project name.
std::string projectFolderInHome(const std::string& home, const std::string& project) {
    const char* data = std::getenv("XDG_DATA_HOME");
    return (fs::path(data && data[0] ? data : home + "/.local/share") / "Zandrel" / "Lumivane" / "Projects" / project)
        .string();
}

// deckCells is pasted in raw between the active sequence and the zones, so a caller passes ready
// XML lines, or nothing for a project without cell mappings.
std::string projectFileText(const std::string& activeSequence, const std::string& deckCells) {
    return "<?xml version=\"1.0\" ?>\n"
           "<project>\n"
           "    <active_sequence_name>" + activeSequence + "</active_sequence_name>\n" + deckCells +
           "    <zones />\n"
           "    <freeze>0</freeze>\n"
           "    <blackout>0</blackout>\n"
           "    <selected_effect_enabled>0</selected_effect_enabled>\n"
           "    <shared_mapping>0</shared_mapping>\n"
           "</project>\n";
}

// Each message is quoted and led by a space, ready to be appended to a failure message; the result
// is empty when no message was shown.
std::string messageTexts(const AnsweringUser& user) {
    std::string texts;
    for (const AnsweringUser::Message& message : user.messages) texts += " '" + message.text.toStdString() + "'";
    return texts;
}

// The failure names whichever of the two is missing. The result is whether the stacked widget
// reaches the given page within 5 s, so callers assert on it.
bool enterMode(const char* actionName, int page) {
    QAction* modeAction = action(actionName);
    auto* pages = widget<QStackedWidget>("stackedWidget");
    if (!modeAction || !pages) {
        ADD_FAILURE() << "the form has no " << (modeAction ? "stackedWidget" : actionName);
        return false;
    }
    modeAction->trigger();
    return waitFor([&] { return pages->currentIndex() == page; }, 5000);
}

// Every column is searched, not only the first, because the device id role is matched on whichever
// cell carries it. Returns the first match, or an invalid index when the node is not listed or
// there is no model.
QModelIndex nodeRow(TrellNetDevicesView* list) {
    QAbstractItemModel* model = list->model();
    if (!model) return {};
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data(TrellNetDeviceItem::DeviceIdRole).toUInt() == kNodeId) return cell;
        }
    return {};
}

// A full click comes first and then press, double click and release at the item's centre, so the
// viewport gets the same run of events as from a real mouse.
void doubleClick(QListWidget* list, QListWidgetItem* item) {
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// If the given column is hidden, the loop steps through columns 0, 1, … and stops at the first one
// that is not hidden, because clicking a hidden column's rect would hit nothing.
void placeRow(TrellNetDevicesView* list, QModelIndex row) {
    // Picked in the list and placed with the add button, as a user does.
    for (int column = 0; column < list->model()->columnCount() && list->isColumnHidden(row.column()); ++column)
        row = row.siblingAtColumn(column);
    list->scrollTo(row);
    auto* add = widget<QPushButton>("mpAddDeviceButton");
    ASSERT_TRUE(add) << "the form has no add button";
    // Cleared so that the count below sees only the selection change caused by this click, not an
    // earlier one.
    program().recorder->clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    ASSERT_TRUE(waitFor([&] { return add->isEnabled() && program().recorder->count(MappingSelectionChanged) > 0; }))
        << "the picked device is not the mapping selection: selected rows "
        << list->selectionModel()->selectedRows().size() << ", add button enabled " << add->isEnabled()
        << ", selections " << program().recorder->count(MappingSelectionChanged) << ", list visible "
        << list->isVisible() << ", row at " << list->visualRect(row).center().x() << "," << list->visualRect(row).center().y();
    QTest::qWait(200);
    QTest::mouseClick(add, Qt::LeftButton);
}

void loopProgrammingOutput(const std::string& sequenceName) {
    ASSERT_TRUE(application());
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    Sequence* shown = application()->getProgrammingCue();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getName(), sequenceName) << program().log();
    auto* transport = widget<VideoControls>("pmOutputPreviewControls");
    ASSERT_TRUE(transport) << "the form has no output transport";
    QTest::mouseClick(transport->getLoopButton(), Qt::LeftButton);
}

// Fails fatally if the node never shows up in the list or never reaches the canvas, so anything
// needing LED output should call it first.
void placeTheNode() {
    ASSERT_TRUE(enterMode("actionMappingMode", 0));
    auto* list = widget<TrellNetDevicesView>("mpListDevices");
    ASSERT_TRUE(list) << "the form has no device list";
    // Discovery runs every few seconds: two rounds at most.
    ASSERT_TRUE(waitFor([&] { return nodeRow(list).isValid(); }, 20000))
        << "the node is not listed; discovery requests seen by the node: " << program().node->seen().discoveryRequests;

    // The first column must end with the node's name, and another column must show its size
    // written as width "x" height.
    const QModelIndex row = nodeRow(list);
    QStringList shown;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        shown << row.siblingAtColumn(column).data().toString();
    // A node the user renamed is listed by both its names.
    EXPECT_TRUE(shown.first().endsWith(kNodeName) && shown.contains(QString("%1x%2").arg(kNodeWidth).arg(kNodeHeight)))
        << shown.join(" | ").toStdString();

    ASSERT_NO_FATAL_FAILURE(placeRow(list, row));
    // The mapped role turning true is how the list shows that the device now sits on the mapping
    // canvas.
    ASSERT_TRUE(waitFor([&] { return nodeRow(list).data(TrellNetDeviceItem::MappedRole).toBool(); }))
        << "the device is not on the canvas";
}

// With typed set, the name is typed into the field; otherwise it is set directly and confirmed
// with the OK button. Either way, success means the programming cue now carries exactly that name.
void makeSequence(const std::string& sequenceName, bool typed) {
    // A new sequence: the engine proposes a name, the user gives another.
    auto* addSequence = widget<QPushButton>("pushButtonAddSeq");
    auto* name = widget<QLineEdit>("newSeqLineEdit");
    auto* confirm = widget<QPushButton>("pushButtonOkNewSeq");
    ASSERT_TRUE(addSequence && name && confirm) << "the form has no sequence menu";
    QTest::mouseClick(addSequence, Qt::LeftButton);
    // Waiting for the engine's proposal first means the name set next is the last text the field
    // receives.
    ASSERT_TRUE(waitFor([&] { return name->isVisible() && !name->text().isEmpty(); })) << "no name proposed";
    if (typed) {
        typeInto(name, QString::fromStdString(sequenceName), Reach::AlreadyThere);
    } else {
        name->setText(QString::fromStdString(sequenceName));
        QTest::mouseClick(confirm, Qt::LeftButton);
    }
    auto model = application();
    ASSERT_TRUE(model);
    ASSERT_TRUE(waitFor([&] {
        Sequence* sequence = model->getProgrammingCue();
        return sequence && sequence->getName() == sequenceName;
    })) << "the sequence was not made";
}

// Counts elements over all non-null layers before and after the add. Success needs the same
// sequence still shown and a larger count, so a switch to another sequence is not mistaken for
// success.
void addPicture(const std::string& picture) {
    auto model = application();
    ASSERT_TRUE(model);
    Sequence* sequence = model->getProgrammingCue();
    ASSERT_TRUE(sequence) << "no sequence is shown";
    auto elements = [sequence] {
        size_t count = 0;
        for (const auto& layer : sequence->getLayers())
            if (layer) count += layer->getElementsCount();
        return count;
    };
    const size_t before = elements();
    // The picture, picked in the file browser, fills the first free layer.
    auto* files = widget<DirView>("pmFiles");
    auto* filesActions = widget<QWidget>("pmFilesAction");
    ASSERT_TRUE(files && filesActions) << "the form has no file browser";
    const QModelIndex entry = files->fileModel()->index(QString::fromStdString(picture));
    ASSERT_TRUE(entry.isValid());
    files->setCurrentIndex(entry);
    // The browser's selection must equal the given path string exactly, so the picture has to be
    // passed as the path the file model indexes.
    ASSERT_EQ(files->selectedVideoPath(), picture);
    auto* fill = filesActions->findChild<QPushButton*>("pmAddAtFirstAvailableLayerButton");
    ASSERT_TRUE(fill);
    QTest::mouseClick(fill, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return model->getProgrammingCue() == sequence && elements() > before; }))
        << "the picture is not in the sequence";
}

void makeSequenceOfPicture(const std::string& sequenceName, const std::string& picture) {
    ASSERT_NO_FATAL_FAILURE(makeSequence(sequenceName));
    ASSERT_NO_FATAL_FAILURE(addPicture(picture));
}

// Cells are numbered from 1 to 36 in a bank; 0 means no cell holds the sequence, which is also the
// answer for a null deck.
int cellHolding(DeckWidget* deck, int bank, const std::string& sequenceName) {
    for (int number = 1; deck && number <= 36; ++number)
        if (PFSequenceWidget* cell = deck->getCell(bank, number); cell && cell->getSequenceName() == sequenceName)
            return number;
    return 0;
}

// For example, " 3:'Blue light'" for a sequence in cell 3, or " (none)" when the bank is empty.
// This text goes into failure messages.
std::string cellNames(DeckWidget* deck, int bank) {
    std::string names;
    for (int number = 1; deck && number <= 36; ++number)
        if (PFSequenceWidget* cell = deck->getCell(bank, number); cell && !cell->getSequenceName().empty())
            names += " " + std::to_string(number) + ":'" + cell->getSequenceName() + "'";
    return names.empty() ? " (none)" : names;
}

// Looks only in bank 1 and waits up to 5 s for the cell to appear. names is always filled, so a
// caller can report what the bank held even on failure.
PFSequenceWidget* deckCell(DeckWidget* deck, const std::string& sequenceName, std::string* names) {
    int number = 0;
    waitFor([&] { return (number = cellHolding(deck, 1, sequenceName)) > 0; }, 5000);
    *names = cellNames(deck, 1);
    return number > 0 ? deck->getCell(1, number) : nullptr;
}

void playOnDeckA(const std::string& sequenceName) {
    auto* deckA = widget<DeckWidget>("pfDeckABanks");
    ASSERT_TRUE(deckA) << "the form has no deck A";
    std::string names;
    PFSequenceWidget* cell = deckCell(deckA, sequenceName, &names);
    ASSERT_TRUE(cell) << "deck A's first bank holds:" << names;
    // Forgetting the pixels first makes the wait below see only frames sent after the click.
    program().node->forgetPixels();
    QTest::mouseClick(cell, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return program().node->seen().lastPixels.size() > 0; }, 10000))
        << "the node is sent nothing";
}

// Bytes are taken three at a time; an incomplete last group is dropped, so 7 bytes give 2 LEDs.
std::vector<QColor> nodeLeds() {
    const std::vector<uint8_t> bytes = program().node->seen().lastPixels;
    std::vector<QColor> leds;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3) leds.emplace_back(bytes[i], bytes[i + 1], bytes[i + 2]);
    return leds;
}

// Each channel may differ by at most tolerance, inclusive. For example, (250, 5, 0) is near red
// with a tolerance of 8.
bool nearColour(const QColor& seen, const QColor& expected, int tolerance) {
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance;
}

// Fails on a frame of the wrong length before any colour is compared, and uses nearColour's
// default tolerance.
bool allLeds(const QColor& bytes) {
    const std::vector<QColor> leds = nodeLeds();
    if (static_cast<int>(leds.size()) != kNodeLeds) return false;
    for (const QColor& led : leds)
        if (!nearColour(led, bytes)) return false;
    return true;
}

// Red and blue are swapped to match the byte order on the wire: the picture's blue (0, 0, 255) is
// expected from the node as (255, 0, 0).
QColor wire(const QColor& picture) { return QColor(picture.blue(), picture.green(), picture.red()); }

bool ledsShow(const QColor& picture) { return allLeds(wire(picture)); }

std::string describe(const std::vector<QColor>& leds) {
    std::string text;
    for (const QColor& led : leds) text += " " + led.name().toStdString();
    return text.empty() ? " (none)" : text;
}

QWidget* keyTarget() { return QApplication::focusWidget() ? QApplication::focusWidget() : program().window; }

// A window that does not become active within 2 s is only a non-fatal failure; the key is still
// sent to the focus widget, or to the main window if none has focus.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    program().window->activateWindow();
    if (!QTest::qWaitForWindowActive(program().window, 2000)) ADD_FAILURE() << "the window is not active";
    QTest::keyClick(keyTarget(), key, modifiers);
}

// Drags upward from the centre by pixels in four even steps, then releases at the end point. For
// example, 40 moves to 10, 20, 30 and 40 pixels above the centre; a negative value drags downward.
void turnDial(QCustomDial* dial, int pixels) {
    ASSERT_TRUE(dial) << "the form has no such dial";
    const QPoint from = dial->rect().center();
    QTest::mousePress(dial, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(dial, from - QPoint(0, pixels * step / 4));
    QTest::mouseRelease(dial, Qt::LeftButton, {}, from - QPoint(0, pixels));
}

// Undo and redo go through the same menu actions a user triggers.
void undo() { action("actionUndo")->trigger(); }
void redo() { action("actionRedo")->trigger(); }

SequenceGrid* grid() { return widget<SequenceGrid>("pmSequenceGrid"); }

// Cues are ordered by start cell with a stable sort, so cues that start together keep the grid's
// order. skip counts matches to pass over: with skip 1, the second matching cue in time order is
// returned. With partOfName, a substring match is enough.
SequanceVisualElement* cueNamed(const std::string& name, int skip, bool partOfName) {
    if (!grid()) return nullptr;
    std::vector<SequanceVisualElement*> items = grid()->cueItems();
    std::stable_sort(items.begin(), items.end(), [](SequanceVisualElement* a, SequanceVisualElement* b) {
        return a->getVisualPositionElement()->getStartCell() < b->getVisualPositionElement()->getStartCell();
    });
    for (SequanceVisualElement* item : items) {
        const VisualPositionElement* element = item->getVisualPositionElement();
        if (!element) continue;
        const bool named = partOfName ? element->getName().find(name) != std::string::npos : element->getName() == name;
        if (named && skip-- == 0) return item;
    }
    return nullptr;
}

// Sorted, so the text does not depend on the grid's item order. Empty when there is no grid.
std::string describeCues() {
    std::vector<std::string> cues;
    if (!grid()) return std::string();
    for (SequanceVisualElement* item : grid()->cueItems())
        if (const VisualPositionElement* element = item->getVisualPositionElement())
            cues.push_back(" [layer " + std::to_string(element->getLayerIndex()) + " cells " +
                           std::to_string(element->getStartCell()) + "+" +
                           std::to_string(element->getDurationInCells()) + " " + element->getName() +
                           (item->isSelected() ? " selected" : "") + "]");
    std::sort(cues.begin(), cues.end());
    std::string text;
    for (const std::string& cue : cues) text += cue;
    return text;
}

// Scrolls the point into view with a 20-pixel margin before mapping it, since a point outside the
// viewport could not be clicked.
QPoint onGrid(const QPointF& scenePoint) {
    grid()->ensureVisible(QRectF(scenePoint, QSizeF(1, 1)), 20, 20);
    return grid()->mapFromScene(scenePoint);
}

int cueCount() { return grid() ? static_cast<int>(grid()->cueItems().size()) : 0; }

// Makes the first exact match current and returns it, or returns null when nothing matches.
QListWidgetItem* pick(QListWidget* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return nullptr;
    list->setCurrentItem(found.first());
    return found.first();
}

QPushButton* addButton(const char* strip, const char* button) {
    QWidget* actions = widget<QWidget>(strip);
    return actions ? actions->findChild<QPushButton*>(button) : nullptr;
}

// True when the cue count rises above cuesBefore within 5 s. The caller passes the count taken
// before the click.
bool addWith(const char* strip, const char* button, int cuesBefore) {
    QPushButton* add = addButton(strip, button);
    if (!add) {
        ADD_FAILURE() << "no " << button << " in " << strip;
        return false;
    }
    QTest::mouseClick(add, Qt::LeftButton);
    return waitFor([&] { return cueCount() > cuesBefore; }, 5000);
}

// A click counts only once the item reports itself selected within 3 s.
void clickCue(SequanceVisualElement* item) {
    ASSERT_TRUE(item) << "no such cue:" << describeCues();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, onGrid(item->sceneBoundingRect().center()));
    ASSERT_TRUE(waitFor([&] { return item->isSelected(); }, 3000)) << describeCues();
}

// Any dialog other than a colour dialog is rejected.
void answerColourDialog(AnsweringUser& user, const QColor& colour) {
    user.onDialog([colour](QDialog* dialog) {
        auto* picker = qobject_cast<QColorDialog*>(dialog);
        if (!picker) return static_cast<int>(QDialog::Rejected);
        picker->setCurrentColor(colour);
        return static_cast<int>(QDialog::Accepted);
    });
}

void clickItem(QListWidget* list, const QString& text) {
    ASSERT_TRUE(list) << "no list to pick " << text.toStdString() << " in";
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString() << " is not listed once";
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// work runs inside the dialog, then OK or Cancel is clicked. Comparing dialogsRun with its earlier
// value shows that this trigger actually opened a dialog.
void inProjectsDialog(AnsweringUser& user, const std::function<void(QDialog*)>& work, bool select) {
    user.onDialog([work, select](QDialog* dialog) {
        work(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(select ? "preferencesOkButton" : "preferencesCancelButton"),
                          Qt::LeftButton);
        return dialog->result();
    });
    const int before = user.dialogsRun;
    QAction* selectProject = action("actionSelectProject");
    ASSERT_TRUE(selectProject) << "the File menu has no Select Project...";
    selectProject->trigger();
    ASSERT_TRUE(waitFor([&] { return user.dialogsRun > before; })) << "the projects dialog was not shown";
}

// A project is created only when create is set and it is not listed yet. Either way, the project
// is then clicked in the list, which must show it exactly once.
void chooseProject(AnsweringUser& user, const std::string& name, bool create) {
    const QString project = QString::fromStdString(name);
    inProjectsDialog(user, [&user, project, create](QDialog* dialog) {
        auto* projects = dialog->findChild<QListWidget*>("projectList");
        auto* make = dialog->findChild<QPushButton*>("newButton");
        ASSERT_TRUE(projects && make) << "the projects dialog has no list or New button";
        auto listed = [&] { return !projects->findItems(project, Qt::MatchExactly).isEmpty(); };
        if (create && !listed()) {
            user.typeText(project);
            QTest::mouseClick(make, Qt::LeftButton);
            waitFor(listed);
        }
        clickItem(projects, project);
    });
}

// Every 250 ms, any modal window left open is reported as a failure, with a message box's text,
// and closed so the test run does not hang on it.
ModalGuard::ModalGuard() {
    timer.setInterval(250);
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            ADD_FAILURE() << "the program opened a modal window: " << modal->windowTitle().toStdString() << " "
                          << modal->objectName().toStdString() << (box ? " saying: " + box->text().toStdString() : "");
            modal->close();
        }
    });
    timer.start();
}
