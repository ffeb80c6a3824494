// The hover help of the main form's own controls: entering one shows its text
// in the main window's status bar, leaving any widget clears it, the controls
// of the programming page are reached through the application-wide filter
// alone, and tool tips stay away while the user has hidden them.

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>

#include <memory>

#include "InterfaceWorld.h"
#include "QuillamapInterface.h"
#include "ui_MainWindow.h"
#include "mapping/mappingview.h"

namespace {

// Each test gets a new main window built after the shared world is set up, the window's form, and
// a plain button owned by that window.
class HoverHelpTest : public InterfaceWorld {
protected:
    void SetUp() override {
        // The base world comes first because the window is constructed on top of it.
        InterfaceWorld::SetUp();
        window = std::make_unique<QuillamapInterface>();
        form = window->getForm();
        elsewhere = new QPushButton(window.get());
        // Clearing last drops whatever was recorded while the window and the extra button were
        // built, so the help-text checks count only the events each test sends.
        recorder->clear();
    }
    void TearDown() override {
        // Some tests install the window on qApp as an application-wide filter; it is taken off
        // again before the window is destroyed, and only then is the base world torn down.
        qApp->removeEventFilter(window.get());
        window.reset();
        InterfaceWorld::TearDown();
    }

    // The pointer events as Qt delivers them: widgets read their positions.
    void send(QObject* target, QEvent::Type type) {
        // Every synthetic pointer event uses the local point (2, 2).
        const QPointF at(2, 2);
        if (type == QEvent::Enter) {
            // An Enter event must be a QEnterEvent with local, window and screen positions; all
            // three get the same point here.
            QEnterEvent event(at, at, at);
            QApplication::sendEvent(target, &event);
        } else if (type == QEvent::HoverEnter || type == QEvent::HoverLeave) {
            // The hover constructor takes the position, the global position and the old position.
            // HoverEnter gets an old position of (-1, -1), off the widget. HoverLeave gets an old
            // position equal to its own point.
            QHoverEvent event(type, at, at, type == QEvent::HoverEnter ? QPointF(-1, -1) : at);
            QApplication::sendEvent(target, &event);
        } else {
            // Leave and the other types carry no position, so a bare QEvent of that type is
            // enough.
            QEvent event(type);
            QApplication::sendEvent(target, &event);
        }
    }
    // An empty message is how the tests tell that the help was cleared.
    QString status() { return window->statusBar()->currentMessage(); }
    // Gathers the string carried by every ShowHelpText event recorded since the last clear, in the
    // order recorded. The cast assumes each such event is a GenericEvent<std::string>.
    std::vector<std::string> helpTexts() {
        std::vector<std::string> texts;
        for (const auto& e : recorder->of(ShowHelpText))
            texts.push_back(std::static_pointer_cast<GenericEvent<std::string>>(e)->getData());
        return texts;
    }

    std::unique_ptr<QuillamapInterface> window;
    // Borrowed from the window, so it is valid only while the window exists.
    Ui::MainWindow* form = nullptr;
    // A widget without help of its own.
    QPushButton* elsewhere = nullptr;
};

TEST_F(HoverHelpTest, EnteringAControlShowsItsTextInTheStatusBarAndLeavingClearsIt) {
    const struct {
        QObject* control;
        const char* text;
    } cases[] = {
        {form->pfDeckASequentialButton, "Activate sequential mode of playing for sequences in the selected bank."},
        {form->pfDeckBSequentialButton, "Activate sequential mode of playing for sequences in the selected bank."},
        {form->pfDeckARandomButton, "Activate random mode of playing for sequences in the selected bank."},
        {form->pfDeckBRandomButton, "Activate random mode of playing for sequences in the selected bank."},
        {form->pfDeckAManualButton, "Activate manual mode of playing for sequences in the selected bank."},
        {form->pfDeckBManualButton, "Activate manual mode of playing for sequences in the selected bank."},
        {form->pfDeckAPreview, "Selected sequence preview."},
        {form->pfDeckBPreview, "Selected sequence preview."},
        {form->pfDeckATimeLabel, "Time in the selected sequence as Measure:Beat:Tick"},
        {form->pfDeckBTimeLabel, "Time in the selected sequence as Measure:Beat:Tick"},
        {form->pfOutputPreview,
         "Main output preview. Mix of decks A and B depending on the crossfader slider position."},
        {form->pfDeckBalanceSlider, "Deck A and B crossfade slider."},
        {form->pfDeckBalanceLeftArrowButton, "Display content only from deck A."},
        {form->pfDeckBalanceRightArrowButton, "Display content only from deck B."},
        {form->pfBpmValue, "Change BPM value manually."},
        {form->pfTapBeatButton, "Set new BPM value by clicking."},
        {form->pfBeatDetectButton, "Detect BPM value from the current audio input."},
        {form->pfBpmHSlider, "Set BPM value by clicking or moving the slider."},
        {form->mpAddDeviceButton, "Map selected device on canvas."},
        {form->mpAddZoneButton,
         "Create new zone. A zone is a minimal rectangular surface covering all selected devices."},
        {form->mpPreview, "Preview of the selected mapped device."},
        {form->mpMappingView, "Mapping canvas. Drag and drop a device from a list of connected devices to map it."},
        {form->mpMappingView->getPreviousPatternButton(), "Change the test pattern used for mapping."},
        {form->mpMappingView->getNextPatternButton(), "Change the test pattern used for mapping."},
        {form->mpForgetAllDevicesButton, "Forget all detected devices."},
    };
    // Each control is tried with both kinds of entry, and each entry is followed by its matching
    // leave. Because the empty-status check runs after every leave, text left over from one entry
    // cannot satisfy the check for the next.
    for (const auto& c : cases) {
        for (QEvent::Type enter : {QEvent::Enter, QEvent::HoverEnter}) {
            send(c.control, enter);
            // The control's object name is streamed so that a failure says which control lost its
            // text.
            EXPECT_EQ(status().toStdString(), c.text) << c.control->objectName().toStdString();
            send(c.control, enter == QEvent::Enter ? QEvent::Leave : QEvent::HoverLeave);
            EXPECT_TRUE(status().isEmpty()) << c.control->objectName().toStdString();
        }
    }
}

TEST_F(HoverHelpTest, ProgrammingPreviewsAreReachedThroughTheApplicationFilter) {
    const struct {
        QWidget* control;
        const char* text;
    } cases[] = {
        {form->pmSelectedVisualPreviewVideoSurface, "Selected media preview. Selected cue preview."},
        {form->pmOutputPreviewVideoSurface, "Preview for the currently active sequence."},
        {form->pmOutputPreviewSlider, "Slider for the currently active sequence."},
        {form->pmSelectedVisualPreviewSlider, "Selected visual preview slider."},
    };
    // Only the application-wide filter, as the program installs it, sees them then.
    for (const auto& c : cases) c.control->removeEventFilter(window.get());
    // The per-widget filters were removed just above, so a pass shows that the application-wide
    // install alone delivers these events to the window.
    qApp->installEventFilter(window.get());
    for (const auto& c : cases) {
        send(c.control, QEvent::Enter);
        EXPECT_EQ(status().toStdString(), c.text) << c.control->objectName().toStdString();
        send(c.control, QEvent::Leave);
        EXPECT_TRUE(status().isEmpty());
    }
}

TEST_F(HoverHelpTest, LeavingAnyWidgetClearsTheHelpAndOtherEventsPostNothing) {
    // With the application filter in place, events sent to the plain button also pass through the
    // window.
    qApp->installEventFilter(window.get());
    // Entering a widget that has no help must post no help text at all.
    send(elsewhere, QEvent::Enter);
    EXPECT_TRUE(helpTexts().empty()) << "a widget without help posted a text";
    send(form->pfTapBeatButton, QEvent::Enter);
    EXPECT_EQ(status(), "Set new BPM value by clicking.");
    // The text came from one control and the leave comes from another widget, so any leave clears
    // the help, not only the leave of the control that set it.
    send(elsewhere, QEvent::Leave);
    EXPECT_TRUE(status().isEmpty());
    recorder->clear();
    // A HoverLeave on the window itself posts exactly one help text, and that text is empty.
    send(window.get(), QEvent::HoverLeave);
    EXPECT_EQ(helpTexts(), std::vector<std::string>({""}));
    recorder->clear();
    for (QEvent::Type other : {QEvent::Show, QEvent::Hide, QEvent::Polish, QEvent::WindowActivate}) {
        QEvent event(other);
        // These events are handed straight to eventFilter, skipping normal delivery. Even a
        // control that has help must then post nothing for event types other than entering and
        // leaving.
        window->eventFilter(form->pfTapBeatButton, &event);
    }
    EXPECT_TRUE(helpTexts().empty());
}

TEST_F(HoverHelpTest, ToolTipsAreSwallowedWhileTheUserHidesThem) {
    form->pfTapBeatButton->setToolTip("Tap");
    qApp->installEventFilter(window.get());
    // One ToolTip help event is reused for both passes. Its global position is mapped from the
    // same local point the pointer events use.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), form->pfTapBeatButton->mapToGlobal(QPoint(2, 2)));
    for (bool hidden : {true, false}) {
        application->setHideAllTooltips(hidden);
        // The filter's return value must equal the user's hide flag: true means the tool tip is
        // swallowed, false lets it through.
        EXPECT_EQ(window->eventFilter(form->pfTapBeatButton, &tip), hidden) << "hidden " << hidden;
    }
    QEvent enter(QEvent::Enter);
    application->setHideAllTooltips(true);
    // With tool tips hidden, an Enter still returns false, so the control goes on to receive it.
    EXPECT_FALSE(window->eventFilter(form->pfTapBeatButton, &enter)) << "only tool tips are swallowed";
}

}  // namespace
