#pragma once

// What the end-to-end tests drive the running program with: its widgets and
// actions by object name, the mode switch as the user makes it, screenshots,
// the simulated node's LEDs, and a guard against modal windows, which would
// stop the event loop the tests run in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QColor>
#include <QImage>
#include <QModelIndex>
#include <QTabWidget>
#include <QTimer>

#include "FileContents.h"
#include "QuillamapInterface.h"
#include "RunningProgram.h"
#include "Waiting.h"

class AnsweringUser;
class Application;
class DeckWidget;
class FileSystemService;
class QCustomDial;
class QDialog;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class PFSequenceWidget;
class SequanceVisualElement;
class SequenceGrid;
class TrellNetDevicesView;

inline constexpr int kNodeLeds = kNodeWidth * kNodeHeight;
// Channel values may move a little through scaling and sampling.
inline constexpr int kLedTolerance = 12;

inline RunningProgram& program() { return runningProgram(); }

template <typename T>
T* widget(const char* name) {
    return program().window->findChild<T*>(name);
}

inline QAction* action(const char* name) { return program().window->findChild<QAction*>(name); }

// A widget inside one of the window's panels.
template <typename T>
T* in(const char* panel, const char* name) {
    QWidget* holder = widget<QWidget>(panel);
    return holder ? holder->findChild<T*>(name) : nullptr;
}

// The running program's model and its file locations.
std::shared_ptr<Application> application();
std::shared_ptr<FileSystemService> fileSystem();

// Writes the widget (the window when none is given) to artefacts/endtoend-<name>.png.
void screenshot(const std::string& name, QWidget* shown = nullptr);

// Saves the picture as <home>/Pictures/<name>; its path, empty when it could not be saved.
std::string savePicture(const std::string& name, const QImage& image);

// The folder a project of that name has in the home, known before the program
// runs (for prepareHomeBeforeStart and checkHomeAfterClose).
std::string projectFolderInHome(const std::string& home, const std::string& project);

// A "Project.xml" as the program writes it, whose active sequence is the
// named one; deckCells, when given, is its deck cells' element, lines indented.
std::string projectFileText(const std::string& activeSequence, const std::string& deckCells = "");

// The texts of the messages the answering user was shown, each quoted.
std::string messageTexts(const AnsweringUser& user);

// Switches modes as the user does, through the toolbar's mode actions
// ("actionMappingMode" 0, "actionProgrammingMode" 1, "actionPerformanceMode" 2).
bool enterMode(const char* actionName, int page);

// In programming mode: the output loops the active sequence, which must be
// the named one, started with the output transport's loop button as the user
// starts it (fails the calling test otherwise).
void loopProgrammingOutput(const std::string& sequenceName);

// The node's row in the mapping page's device list, invalid when it is not listed.
QModelIndex nodeRow(TrellNetDevicesView* list);

// A double-click on the list's item as the window system delivers it: the
// second press comes with the double-click event.
void doubleClick(QListWidget* list, QListWidgetItem* item);

// Picks the row in mapping mode's device list and places its device on the
// canvas with the add button, as a user does (fails the calling test otherwise).
void placeRow(TrellNetDevicesView* list, QModelIndex row);

// Finds the node in mapping mode's device list and places it on the canvas
// with the add button, as a user does (fails the calling test otherwise).
void placeTheNode();

// In programming mode: a new sequence of that name made through the sequence
// menu, the name set in the field and confirmed with OK, or typed into it and
// confirmed with Return.
void makeSequence(const std::string& sequenceName, bool typed = false);

// In programming mode: the picture (a file in the home), picked in the file
// browser, added to the first free layer of the sequence shown.
void addPicture(const std::string& picture);

// In programming mode: a new sequence of that name, with the picture (a file
// in the home) in its first free layer, made through the sequence menu and
// the file browser.
void makeSequenceOfPicture(const std::string& sequenceName, const std::string& picture);

// The number of the bank's cell that holds the sequence, 0 when none does.
int cellHolding(DeckWidget* deck, int bank, const std::string& sequenceName);
// The bank's cells that hold a sequence, by number and name.
std::string cellNames(DeckWidget* deck, int bank);

// The cell of deck A's first bank (a new sequence takes the first free one)
// that holds the sequence, null when none does; the names seen go to names.
PFSequenceWidget* deckCell(DeckWidget* deck, const std::string& sequenceName, std::string* names);

// In performance mode: clicks the cell of deck A that holds the sequence and
// waits for the node to be sent pixels again (fails the calling test otherwise).
void playOnDeckA(const std::string& sequenceName);

// The LEDs the node was sent last, three bytes each in wire order.
std::vector<QColor> nodeLeds();
bool nearColour(const QColor& seen, const QColor& expected, int tolerance = kLedTolerance);
// Whether the node was last sent all its LEDs, each with these bytes.
bool allLeds(const QColor& bytes);
// The node's channel records say red, green, blue: each LED gets a picture's
// blue, green and red bytes in that order.
QColor wire(const QColor& picture);
// Whether every LED shows the picture's colour.
bool ledsShow(const QColor& picture);
std::string describe(const std::vector<QColor>& leds);

// ------------------------------------------------------------------ gestures

// The widget a typed key goes to: the one with the keyboard focus, else the window.
QWidget* keyTarget();
// A key pressed and released in the window, where the focus is.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Turns a dial as the user does: pressed, dragged up (positive) or down by
// that many pixels, released.
void turnDial(QCustomDial* dial, int pixels);

// How the user reaches a field before typing into it.
enum class Reach { Focus, Click, AlreadyThere };

// Types a value into a field as a user does: all of it replaced, then Return.
template <typename Field>
void typeInto(Field* field, const QString& text, Reach reach = Reach::Focus) {
    if (reach == Reach::Focus) field->setFocus();
    if (reach == Reach::Click) QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Edit > Undo and Edit > Redo.
void undo();
void redo();

// ------------------------------------------------------------ the grid's cues

SequenceGrid* grid();
// The grid's cue of that name (skipping the first skip of them, in the order
// of their start), or the first whose name holds it; null when there is none.
SequanceVisualElement* cueNamed(const std::string& name, int skip = 0, bool partOfName = false);
// The grid's cues by layer and start, the selected ones marked.
std::string describeCues();
// Turns the programming page's browser to the tab that holds the list and
// waits a moment for it to show; null when the form has no such list.
template <typename List>
List* showBrowserTab(const char* listName) {
    auto* browser = widget<QTabWidget>("pmBrowsingLeft");
    auto* list = widget<List>(listName);
    if (!browser || !list) return nullptr;
    for (int tab = 0; tab < browser->count(); ++tab)
        if (browser->widget(tab)->isAncestorOf(list)) browser->setCurrentIndex(tab);
    waitFor([&] { return list->isVisible(); }, 3000);
    return list;
}

// The number of cues on the grid.
int cueCount();
// Makes the list's item of that name current; null when it is not listed.
QListWidgetItem* pick(QListWidget* list, const QString& name);
// A button of the action strip above a browser list, null when there is none.
QPushButton* addButton(const char* strip, const char* button);
// Clicks the strip's button and waits until the grid has more than cuesBefore cues.
bool addWith(const char* strip, const char* button, int cuesBefore);
// The scene point scrolled into the grid's view, in the view's coordinates.
QPoint onGrid(const QPointF& scenePoint);
// Clicks the cue in the grid and waits until it is selected (fails the calling test otherwise).
void clickCue(SequanceVisualElement* item);

// The user's answer to the colour dialog: that colour, accepted.
void answerColourDialog(AnsweringUser& user, const QColor& colour);

// ----------------------------------------------------------------- projects

// Clicks the list's item with that text (fails the calling test unless it is listed once).
void clickItem(QListWidget* list, const QString& text);
// File > Select Project..., worked by the user's answer and closed with
// Select or Cancel; waits until the dialog has been answered.
void inProjectsDialog(AnsweringUser& user, const std::function<void(QDialog*)>& work, bool select = true);
// Picks the project in the dialog and presses Select; a project not listed
// is made with New first when create is set.
void chooseProject(AnsweringUser& user, const std::string& name, bool create = false);

// A modal box the program opens would stop the event loop the tests run in:
// it is closed and counted as a failure.
class ModalGuard {
public:
    ModalGuard();

private:
    QTimer timer;
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program().window, nullptr); }
    ModalGuard guard;
};
