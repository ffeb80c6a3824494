// The whole main window over the in-process engine services: the mode switch
// it asks for at start, the settings it keeps across runs, the wiring of its
// form (tabs, shortcuts, drag hint, zoom requests) and the hover help.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>

#include "InterfaceWorld.h"
#include "QuillamapInterface.h"
#include "ui_MainWindow.h"
#include "common/ProgramStartup.h"
#include "controllers/LoadApplicationGeometryEvent.h"
#include "mainwindow/TopToolbar.h"
#include "mapping/MappingMode.h"
#include "mapping/mappingview.h"
#include "model/ApplicationGeometry.h"

namespace {

// The five splitters whose state is kept in QSettings under their object names when the window
// closes; the form's sixth splitter is not kept.
const char* const kSplitters[] = {"mpConnectedDevicesMappingAreaSplitter", "pmBrowseVisualSequenceAreaSplitter",
                                  "pmBrowserSelectedVisualPreviewSplitter",
                                  "pmSequnceGridSettingsOutputPreviewSplitter", "pmSettingsOutputPreviewSplitter"};

// The signals of the mode switch, in the order they were posted.
const std::vector<int> kModeSignals = {MappingModeLeft,      ProgrammingModeLeft,    PerformanceModeLeft,
                                       MappingModeEntered,   DeactivatePerformance,  ProgrammingModeEntered,
                                       SequenceGridDimensions, PerformanceModeEntered, ApplicationModeChanged};

// The mode signals posted on the GUI thread, where the switch runs; an engine
// thread may post DeactivatePerformance on its own at any time.
class ModeRecorder : public EventListener {
public:
    // Rebuilds the array on every call and returns a pointer into the vector. The pointer stays
    // valid until the next call, and subscribedSignalsCount tells the caller how many entries it
    // holds.
    Signal* getSubscribedSignals() override {
        subscribed.clear();
        for (int signal : kModeSignals) subscribed.push_back(static_cast<Signal>(signal));
        subscribedSignalsCount = static_cast<int>(subscribed.size());
        return subscribed.data();
    }
    void receiveEvent(std::shared_ptr<Event> event) override {
        // Signals posted by an engine thread are dropped, so the recorded order is exactly the one
        // produced by the GUI-thread switch.
        if (QThread::currentThread() == qApp->thread()) posted.push_back(event->getSignal());
    }
    std::vector<int> posted;

private:
    std::vector<Signal> subscribed;
};

class WindowTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        // Qt reads the settings folder once per process; every test has a home of its own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(home.path() + "/.config"));
    }
    void TearDown() override {
        window.reset();
        InterfaceWorld::TearDown();
    }

    void build() {
        window = std::make_unique<QuillamapInterface>();
        form = window->getForm();
        modes = std::make_shared<ModeRecorder>();
        // Subscribed only after the window exists, so the constructor's own posts are not
        // recorded.
        listen(modes);
    }
    // What main asks once the window is built; the start-up controller answers.
    void restore() {
        // Posts the start-up request that makes the window apply the geometry and open the saved
        // mode, or programming mode on a first start.
        post(new LoadApplicationGeometryEvent(LoadApplicationGeometry, 1920, 1080, 1280, 640));
    }
    std::vector<int> modeSignals() {
        std::vector<int> list;
        // The swap empties the recorder's list, so each call returns only the signals posted since
        // the previous call.
        list.swap(modes->posted);
        return list;
    }
    int modeOf(size_t index) {
        auto changed = recorder->of(ApplicationModeChanged);
        // Returns -1 when fewer ApplicationModeChanged events were recorded than the index asks
        // for.
        return index < changed.size() ? std::static_pointer_cast<GenericEvent<int>>(changed[index])->getData() : -1;
    }
    std::string status() { return window->statusBar()->currentMessage().toStdString(); }

    std::unique_ptr<QuillamapInterface> window;
    Ui::MainWindow* form = nullptr;
    std::shared_ptr<ModeRecorder> modes;
};

// The window starts on the mapping page, so the first switch leaves mapping mode; with no saved
// settings it enters programming mode, stack index 1.
TEST_F(WindowTest, AFirstStartOpensProgrammingModeWithThePartsSignals) {
    build();
    recorder->clear();
    modeSignals();
    restore();
    std::vector<int> expected = {MappingModeLeft, DeactivatePerformance, ProgrammingModeEntered, SequenceGridDimensions,
                                 ApplicationModeChanged};
    EXPECT_EQ(modeSignals(), expected);
    EXPECT_EQ(modeOf(0), 1);
    EXPECT_EQ(form->stackedWidget->currentIndex(), 1);
    EXPECT_TRUE(recorder->count(ApplyApplicationGeometry) == 1);
}

// Mode numbers are the stacked widget's page indices. Entering programming mode also posts
// DeactivatePerformance and SequenceGridDimensions. Values outside 0 to 2 post nothing and keep
// the page; 65536 + 2 matches mode 2 only in its low bits.
TEST_F(WindowTest, SwitchRequestsPostLeaveEntryAndChangeInOrder) {
    build();
    restore();
    const struct {
        int mode;
        std::vector<int> signalOrder;
    } cases[] = {
        {2, {ProgrammingModeLeft, PerformanceModeEntered, ApplicationModeChanged}},
        {0, {PerformanceModeLeft, MappingModeEntered, ApplicationModeChanged}},
        {1, {MappingModeLeft, DeactivatePerformance, ProgrammingModeEntered, SequenceGridDimensions,
             ApplicationModeChanged}},
        // The current mode again: left and entered once more.
        {1, {ProgrammingModeLeft, DeactivatePerformance, ProgrammingModeEntered, SequenceGridDimensions,
             ApplicationModeChanged}},
        {3, {}},
        {-1, {}},
        {65536 + 2, {}},
    };
    for (const auto& c : cases) {
        recorder->clear();
        modeSignals();
        int before = form->stackedWidget->currentIndex();
        post(new GenericEvent<int>(SwitchApplicationMode, c.mode));
        EXPECT_EQ(modeSignals(), c.signalOrder) << "mode " << c.mode;
        // The page changes to the requested mode only when the switch was accepted.
        EXPECT_EQ(form->stackedWidget->currentIndex(), c.signalOrder.empty() ? before : c.mode) << "mode " << c.mode;
    }
}

TEST_F(WindowTest, CloseKeepsSplittersAndModeForTheNextStart) {
    build();
    restore();
    post(new GenericEvent<int>(SwitchApplicationMode, 2));
    auto* splitter = window->findChild<QSplitter*>("pmSettingsOutputPreviewSplitter");
    ASSERT_TRUE(splitter);
    window->show();
    QList<int> sizes = splitter->sizes();
    ASSERT_GE(sizes.size(), 2);
    // Moves half of the first pane into the second and keeps the total. For example, sizes {400,
    // 600} become {200, 800}.
    int moved = sizes[0] / 2;
    sizes[1] += sizes[0] - moved;
    sizes[0] = moved;
    splitter->setSizes(sizes);
    // Read back after setSizes, since the splitter may adjust the sizes to its constraints; the
    // restored sizes are compared with these.
    QList<int> kept = splitter->sizes();
    EXPECT_TRUE(window->close());

    QSettings settings;
    for (const char* name : kSplitters) EXPECT_FALSE(settings.value(name).toByteArray().isEmpty()) << name;
    EXPECT_FALSE(settings.contains("splitter")) << "the form's sixth splitter is not kept";
    EXPECT_EQ(settings.value("applicationMode").toInt(), 2);
    // Closing posts one geometry-store request to the engine.
    EXPECT_EQ(recorder->count(StoreApplicationGeometry), 1);

    window.reset();
    build();
    recorder->clear();
    modeSignals();
    restore();
    window->show();
    EXPECT_EQ(form->stackedWidget->currentIndex(), 2);
    // The saved mode 2 is opened directly: the restore leaves the start-up mapping page and enters
    // performance mode.
    EXPECT_EQ(modeSignals(), (std::vector<int>{MappingModeLeft, PerformanceModeEntered, ApplicationModeChanged}));
    EXPECT_EQ(window->findChild<QSplitter*>("pmSettingsOutputPreviewSplitter")->sizes(), kept);
}

TEST_F(WindowTest, TheFormIsWiredAsTheWindowNeedsIt) {
    build();
    ASSERT_EQ(form->pmVisualSettingsTabs->count(), 2);
    EXPECT_EQ(form->pmVisualSettingsTabs->tabText(0).toStdString(), "Visuals");
    EXPECT_EQ(form->pmVisualSettingsTabs->tabText(1).toStdString(), "Mixing");
    // A null popup menu means right-clicking the toolbars offers no menu.
    EXPECT_EQ(static_cast<QMainWindow*>(window.get())->createPopupMenu(), nullptr) << "toolbars offer no menu";

    // Performance buttons give their keys up while a deck learns a mapping.
    QPushButton* buttons[] = {form->pfDeckBalanceLeftArrowButton, form->pfDeckBalanceRightArrowButton,
                              form->pfBeatDetectButton, form->pfTapBeatButton};
    const QKeySequence keys[] = {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Down),
                                 QKeySequence(Qt::Key_Up)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->shortcut(), keys[i]) << i;
    // Disabling clears all four shortcuts, and restoring gives back exactly the same keys.
    post(DisableMenuShortcuts);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(buttons[i]->shortcut().isEmpty()) << i;
    post(RestoreMenuShortcuts);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->shortcut(), keys[i]) << i;

    QLabel* hint = form->mpMappingView->getDragHintLabel();
    post(new GenericIdEvent<bool>(ShowDragHint, 0, true));
    EXPECT_TRUE(hint->isVisibleTo(window.get()));
    post(new GenericIdEvent<bool>(ShowDragHint, 0, false));
    EXPECT_FALSE(hint->isVisibleTo(window.get()));

    // One zoom request from the page moves the selector exactly one step.
    QComboBox* zoom = window->getTopToolbar()->getZoomSelector();
    // Index 9 is where the selector starts; a zoom request from either the page or the mapping
    // view moves it by one step only.
    ASSERT_EQ(zoom->currentIndex(), 9);
    emit form->pageMappingMode->canvasZoomIn();
    EXPECT_EQ(zoom->currentIndex(), 10);
    emit form->mpMappingView->zoomOut();
    EXPECT_EQ(zoom->currentIndex(), 9);
}

TEST_F(WindowTest, HoverHelpReachesTheStatusBarWhileTooltipsAreHidden) {
    build();
    // Installed on the application so that Enter and Leave events of any widget pass through the
    // window's filter.
    qApp->installEventFilter(window.get());
    application->setHideAllTooltips(true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(form->pfTapBeatButton, &enter);
    EXPECT_EQ(status(), "Set new BPM value by clicking.");
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    // With tooltips hidden the filter returns true for ToolTip events, which stops Qt from showing
    // them; once tooltips are allowed again it returns false.
    EXPECT_TRUE(window->eventFilter(form->pmOutputPreviewSlider, &tip)) << "a hidden tooltip is swallowed";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->pfTapBeatButton, &leave);
    // Leaving a widget clears its help from the status bar.
    EXPECT_EQ(status(), "");
    QApplication::sendEvent(form->pmOutputPreviewSlider, &enter);
    EXPECT_EQ(status(), "Slider for the currently active sequence.");
    application->setHideAllTooltips(false);
    EXPECT_FALSE(window->eventFilter(form->pmOutputPreviewSlider, &tip));
    qApp->removeEventFilter(window.get());
}

}  // namespace

namespace {

// A LanguageChange event retranslates the form, so a hand-edited tab text goes back to its
// translation. The title is rebuilt with the loaded project's name, and LanguageChanged is posted
// once.
TEST_F(WindowTest, ALanguageChangeRetranslatesTheFormAndKeepsTheProjectInTheTitle) {
    build();
    post(new GenericEvent<std::string>(ProjectLoaded, "Demo"));
    form->pmVisualSettingsTabs->setTabText(0, "stale");
    recorder->clear();
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(window.get(), &change);
    EXPECT_EQ(form->pmVisualSettingsTabs->tabText(0).toStdString(), "Visuals");
    EXPECT_EQ(window->windowTitle().toStdString(), "Lumivane 1.2 - Demo");
    EXPECT_EQ(recorder->count(LanguageChanged), 1);
}

}  // namespace

namespace {

// The labels of the window in each mode (the page and the toolbars), styled as
// the program styles them, show their whole texts.
TEST_F(WindowTest, LabelsOfEveryModeShowTheirWholeTexts) {
    build();
    loadStyleSheets(window.get());
    // expandedTo keeps the window at least at its minimum size, even where that minimum is larger
    // than 1280 by 800.
    window->resize(window->minimumSize().expandedTo(QSize(1280, 800)));
    window->show();
    QSet<QString> cut;
    for (int page = 0; page < form->stackedWidget->count(); ++page) {
        form->stackedWidget->setCurrentIndex(page);
        // Lets layouts settle on the newly shown page before the labels are measured.
        QApplication::processEvents();
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // Hidden, empty and word-wrapping labels are skipped, since only single-line visible
            // text can be cut off.
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
            // The text's advance plus the margin on both sides must fit the label's contents
            // rectangle.
            const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin();
            if (needed > label->contentsRect().width())
                cut << QString("%1 \"%2\" %3 > %4")
                           .arg(label->objectName(), label->text())
                           .arg(needed)
                           .arg(label->contentsRect().width());
        }
    }
    // Each entry reports the name, the text, the needed width and the available width, so a
    // failure points at the label concerned.
    EXPECT_TRUE(cut.isEmpty()) << QStringList(cut.values()).join("\n").toStdString();
}

}  // namespace

namespace {

// The programming page's tab names, styled as the program styles them, read
// on the page: the tabs not shown as well as the current one (a grey at least
// this far from the tab's own ground).
TEST_F(WindowTest, EveryTabNameOfTheProgrammingPageReads) {
    build();
    loadStyleSheets(window.get());
    window->resize(1600, 900);
    form->stackedWidget->setCurrentWidget(form->pageProgrammingMode);
    window->show();
    QApplication::processEvents();
    for (QTabWidget* tabs : {form->pmBrowsingLeft, form->pmVisualSettingsTabs}) {
        QTabBar* bar = tabs->tabBar();
        // The grab is taken in window coordinates, so the tab bar's origin is mapped to the window
        // before its area is cut out.
        const QImage shown = window->grab(QRect(bar->mapTo(window.get(), QPoint(0, 0)), bar->size())).toImage();
        for (int tab = 0; tab < bar->count(); ++tab) {
            if (!bar->isTabVisible(tab)) continue;
            // The text's contrast: the farthest grey from the tab's corner.
            const QRect area = bar->tabRect(tab) & shown.rect();
            // The ground is sampled one pixel inside the tab's top-left corner, past its edge.
            const int background = qGray(shown.pixel(area.topLeft() + QPoint(1, 1)));
            int contrast = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    contrast = std::max(contrast, std::abs(qGray(shown.pixel(x, y)) - background));
            EXPECT_GE(contrast, 55) << tabs->objectName().toStdString() << " \"" << bar->tabText(tab).toStdString()
                                    << "\"" << (tab == bar->currentIndex() ? " (shown)" : "");
        }
    }
}

}  // namespace
