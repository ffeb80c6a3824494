#pragma once

// What the end-to-end tests drive the running program with: its widgets and
// actions by object name, the mode switch as the user makes it, screenshots,
// the simulated node's LEDs, and a guard against modal windows, which would
// stop the event loop the tests run in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QColor>
#include <QModelIndex>
#include <QTimer>

#include "QuillamapInterface.h"
#include "RunningProgram.h"
#include "Waiting.h"

class DeckWidget;
class QListWidget;
class QListWidgetItem;
class PFSequenceWidget;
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

// Writes the window to artefacts/endtoend-<name>.png.
void screenshot(const std::string& name);

// Switches modes as the user does, through the toolbar's mode actions
// ("actionMappingMode" 0, "actionProgrammingMode" 1, "actionPerformanceMode" 2).
bool enterMode(const char* actionName, int page);

// The node's row in the mapping page's device list, invalid when it is not listed.
QModelIndex nodeRow(TrellNetDevicesView* list);

// A double-click on the list's item as the window system delivers it: the
// second press comes with the double-click event.
void doubleClick(QListWidget* list, QListWidgetItem* item);

// Finds the node in mapping mode's device list and places it on the canvas
// with the add button, as a user does (fails the calling test otherwise).
void placeTheNode();

// In programming mode: a new sequence of that name, with the picture (a file
// in the home) in its first free layer, made through the sequence menu and
// the file browser.
void makeSequenceOfPicture(const std::string& sequenceName, const std::string& picture);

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
std::string describe(const std::vector<QColor>& leds);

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
