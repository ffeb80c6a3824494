/*
 * Tests TopToolbar against the main form. It covers what construction puts on the toolbars, how
 * mode switches post their leave and entry signals and swap pages and tools, what each button,
 * mapping button, output button and zoom press posts, and how icons follow the application's
 * state. It also covers the canvas size dialog. Each test gets a toolbar built on the world's form
 * and registered as a listener, with the recorder cleared after setup. Events posted from another
 * thread reach the toolbar once the GUI thread handles them.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

#include "AnsweringUser.h"
#include "MainFormWorld.h"
#include "Patience.h"
#include "ui_MainWindow.h"
#include "common/CommandEvent.h"
#include "common/ResizeCanvasCommand.h"
#include "controllers/TrellNetSelectionMode.h"
#include "mainwindow/MicControlWidget.h"
#include "mainwindow/PerformanceStatusWidget.h"
#include "mainwindow/TopToolbar.h"
#include "mainwindow/TrellNetStatusWidget.h"
#include "model/ControlMappingTypes.h"
#include "model/SizeF.h"
#include "model/VisualDimension.h"
#include "sequence/SequenceGridSize.h"

namespace {

class TopToolbarTest : public MainFormWorld {
protected:
    void SetUp() override {
        MainFormWorld::SetUp();
        // The toolbar binds the form's actions and toolbars, so it is built after the world's
        // setup and reset before the world's teardown.
        toolbar = std::make_shared<TopToolbar>(&form);
        listen(toolbar);
        // Cleared here so that each test's checks start from an empty record.
        recorder->clear();
    }
    void TearDown() override {
        toolbar.reset();
        MainFormWorld::TearDown();
    }

    std::shared_ptr<TopToolbar> toolbar;
};

TEST_F(TopToolbarTest, ConstructionFillsTheToolbarsAndPostsNothing) {
    EXPECT_EQ(toolbar->getMode(), 0);
    EXPECT_TRUE(recorder->signalList().empty());
    EXPECT_TRUE(form.actionNoOutput->isChecked());
    // The second mode toolbar gets a wider icon size than the other four toolbars.
    EXPECT_EQ(form.toolBarMode2->iconSize(), QSize(63, 45));
    for (QToolBar* bar : {form.toolBarLeft, form.toolBarMode1, form.toolBarZoom, form.toolBarRight})
        EXPECT_EQ(bar->iconSize(), QSize(48, 45)) << bar->objectName().toStdString();

    QComboBox* zoom = toolbar->getZoomSelector();
    // The list has 24 fixed zoom steps, index 0 to 23, and cannot be edited.
    ASSERT_EQ(zoom->count(), 24);
    EXPECT_EQ(zoom->currentText(), "100 %");
    EXPECT_EQ(zoom->itemText(10), "115 %");
    EXPECT_EQ(zoom->itemText(23), "1000 %");
    EXPECT_FALSE(zoom->isEditable());
    EXPECT_EQ(zoom->minimumSize(), QSize(100, 40));

    // Left to right: | microphone-icon meter | performance | trell-net | spacer logo previous next
    QStringList right;
    // Each action of the right toolbar is named by the widget it carries. The order of separators,
    // labels, status widgets and buttons can then be compared as one string.
    for (QAction* action : form.toolBarRight->actions()) {
        QWidget* widget = form.toolBarRight->widgetForAction(action);
        if (action->isSeparator())
            right << "|";
        else if (widget == toolbar->getMicControlWidget())
            right << "mic";
        else if (widget == toolbar->getPerformanceStatusWidget())
            right << "performance";
        else if (widget == toolbar->getTrellNetStatusWidget())
            right << "trell-net";
        else if (qobject_cast<QLabel*>(widget))
            right << "label";
        else if (action == form.actionModePrevious || action == form.actionModeNext)
            right << action->objectName();
        else
            right << "widget";
    }
    EXPECT_EQ(right.join(" ").toStdString(),
              "| label mic | performance | trell-net | widget label actionModePrevious actionModeNext");

    QStringList zoomBar;
    for (QAction* action : form.toolBarZoom->actions()) {
        if (action->isSeparator())
            zoomBar << "|";
        else if (action == form.actionZoomIn)
            zoomBar << "in";
        else
            zoomBar << (action == form.actionZoomOut ? "out" : "selector");
    }
    EXPECT_EQ(zoomBar.join(" ").toStdString(), "| in selector out");
}

// One mode switch case: the modes applied first, the switch itself, the signals it must post in
// order, and the page and mode it must end on.
struct ModeCase {
    const char* name;
    std::vector<unsigned short> before;
    void (*act)(TopToolbar&);
    std::vector<int> signals_;
    int page;
};

TEST_F(TopToolbarTest, ModeSwitchPostsLeaveThenEntrySignals) {
    // Every switch, even to the current mode, posts the old mode's leave signal before the new
    // mode's entry signal. Entering programming mode also posts DeactivatePerformance and
    // SequenceGridDimensions, and ApplicationModeChanged always comes last. Mode 3, and stepping
    // past either end, post nothing and keep the page.
    const ModeCase cases[] = {
        {"stored mode 1 at start", {}, [](TopToolbar& t) { t.changeMode(1); },
         {MappingModeLeft, DeactivatePerformance, ProgrammingModeEntered, SequenceGridDimensions, ApplicationModeChanged}, 1},
        {"mode 1 again", {1}, [](TopToolbar& t) { t.changeMode(1); },
         {ProgrammingModeLeft, DeactivatePerformance, ProgrammingModeEntered, SequenceGridDimensions, ApplicationModeChanged}, 1},
        {"mapping", {2}, [](TopToolbar& t) { t.changeMode(0); },
         {PerformanceModeLeft, MappingModeEntered, ApplicationModeChanged}, 0},
        {"performance", {0}, [](TopToolbar& t) { t.changeMode(2); },
         {MappingModeLeft, PerformanceModeEntered, ApplicationModeChanged}, 2},
        {"mode 3 is ignored", {2}, [](TopToolbar& t) { t.changeMode(3); }, {}, 2},
        {"next from mapping", {0}, [](TopToolbar& t) { t.nextMode(); },
         {MappingModeLeft, DeactivatePerformance, ProgrammingModeEntered, SequenceGridDimensions, ApplicationModeChanged}, 1},
        {"next from performance", {2}, [](TopToolbar& t) { t.nextMode(); }, {}, 2},
        {"previous from performance", {2}, [](TopToolbar& t) { t.previousMode(); },
         {PerformanceModeLeft, DeactivatePerformance, ProgrammingModeEntered, SequenceGridDimensions, ApplicationModeChanged}, 1},
        {"previous from mapping", {0}, [](TopToolbar& t) { t.previousMode(); }, {}, 0},
    };
    // The first case starts from construction; the others switch there first.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier modes post signals too, so the recorder is cleared after them and only the
        // signals of the switch itself are compared.
        for (unsigned short mode : c.before) toolbar->changeMode(mode);
        recorder->clear();
        c.act(*toolbar);
        EXPECT_EQ(posted(), c.signals_);
        // The stacked widget's page index equals the mode number.
        EXPECT_EQ(form.stackedWidget->currentIndex(), c.page);
        EXPECT_EQ(toolbar->getMode(), c.page);
        if (!c.signals_.empty()) {
            // ApplicationModeChanged carries the new mode, which matches the page.
            auto changed = recorder->last<GenericEvent<int>>(ApplicationModeChanged);
            ASSERT_TRUE(changed);
            EXPECT_EQ(changed->getData(), c.page);
        }
    }
}

TEST_F(TopToolbarTest, AnEditOpenInTheLeftPageIsFinishedBeforeItsModeIsLeft) {
    toolbar->changeMode(1);
    // The field lives on the programming page, which mode 1 shows.
    auto* field = new QLineEdit(form.pageProgrammingMode);
    int leftBeforeFinished = -1;
    // Records how many ProgrammingModeLeft signals had been posted when the edit finished. A value
    // still at -1 means the edit never finished.
    QObject::connect(field, &QLineEdit::editingFinished,
                     [&] { leftBeforeFinished = recorder->count(ProgrammingModeLeft); });
    // Focus, and with it the editingFinished that QLineEdit emits when focus is lost, needs a
    // shown and active window.
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    field->show();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, patience::scaled(5000)));
    QTest::keyClicks(field, "45");
    // Cleared so that the count read in the slot covers only the switch below.
    recorder->clear();
    // Leaving programming mode must finish the edit first, while the count of ProgrammingModeLeft
    // is still 0.
    toolbar->changeMode(2);
    EXPECT_EQ(leftBeforeFinished, 0) << "the typed text was finished after programming mode was left, or never";
}

TEST_F(TopToolbarTest, ProgrammingModeAnnouncesTheGridDimensions) {
    toolbar->changeMode(1);
    auto dimensions = recorder->last<GenericEvent<VisualDimension>>(SequenceGridDimensions);
    ASSERT_TRUE(dimensions);
    // The announced dimensions are compared field by field with the shared grid size instance.
    const SequenceGridSize& grid = T_StaticSingleton<SequenceGridSize>::Instance();
    EXPECT_EQ(dimensions->getData().getCellNumberDivider(), grid.getCellNumberDivider());
    EXPECT_EQ(dimensions->getData().getCellWidth(), grid.getCellWidth());
    EXPECT_EQ(dimensions->getData().getCellHeight(), grid.getCellHeight());
}

TEST_F(TopToolbarTest, EachModeShowsItsToolsAndDisablesItsOwnButton) {
    QAction* mic = nullptr;
    // The microphone's action is found through the widget it carries.
    for (QAction* action : form.toolBarRight->actions())
        if (form.toolBarRight->widgetForAction(action) == toolbar->getMicControlWidget()) mic = action;
    ASSERT_TRUE(mic);
    // Mode 0, 1, 2 in each string.
    struct Item {
        const char* name;
        std::function<bool()> shown;
        const char* expected;
    };
    // Toolbars are checked with isHidden because the window is not shown, and a widget's isVisible
    // stays false until its window is. Actions keep their own visible flag.
    const Item items[] = {
        {"toolBarMode1", [&] { return !form.toolBarMode1->isHidden(); }, "100"},
        {"toolBarZoom", [&] { return !form.toolBarZoom->isHidden(); }, "100"},
        {"toolBarMode2", [&] { return !form.toolBarMode2->isHidden(); }, "011"},
        {"mapping button enabled", [&] { return form.actionMappingMode->isEnabled(); }, "011"},
        {"programming button enabled", [&] { return form.actionProgrammingMode->isEnabled(); }, "101"},
        {"performance button enabled", [&] { return form.actionPerformanceMode->isEnabled(); }, "110"},
        {"latch", [&] { return form.actionLatchOnOff->isVisible(); }, "001"},
        {"edit sequence", [&] { return form.actionEditSequence->isVisible(); }, "001"},
        {"keyboard mapping", [&] { return form.actionKeyboardMapping->isVisible(); }, "001"},
        {"MIDI mapping", [&] { return form.actionMidiMapping->isVisible(); }, "001"},
        {"DMX mapping", [&] { return form.actionDmxMapping->isVisible(); }, "001"},
        {"shared mapping", [&] { return form.actionSharedDeckMapping->isVisible(); }, "001"},
        {"left pane", [&] { return form.actionLeftPaneOnOff->isVisible(); }, "000"},
        {"lock", [&] { return form.actionLockMode->isVisible(); }, "000"},
        {"unlock", [&] { return form.actionUnlockMode->isVisible(); }, "000"},
        {"OSC mapping", [&] { return form.actionOscMapping->isVisible(); }, "000"},
        {"microphone meter", [&] { return mic->isVisible(); }, "011"},
    };
    for (unsigned short mode = 0; mode < 3; ++mode) {
        toolbar->changeMode(mode);
        for (const Item& item : items) {
            // expected[mode] picks the character for the current mode, so "011" means hidden in
            // mode 0 and shown in modes 1 and 2.
            EXPECT_EQ(item.shown(), item.expected[mode] == '1') << item.name << " in mode " << mode;
        }
    }
    // Programming mode hides every separator of the second toolbar.
    toolbar->changeMode(1);
    // (but the form's own one before the shared mapping button).
    const QList<QAction*> second = form.toolBarMode2->actions();
    for (QAction* action : second)
        if (action->isSeparator() && action != second.at(second.size() - 2)) {
            EXPECT_FALSE(action->isVisible());
        }
}

TEST_F(TopToolbarTest, ButtonsPostTheirEvents) {
    // Each button must post exactly its one signal and nothing else.
    const std::pair<QAction*, Signal> cases[] = {
        {form.actionShowGrid, ToggleShowGrid},
        {form.actionSnapToGrid, ToggleSnapToGrid},
        {form.actionEditSequence, ToggleSequenceCellEditingMode},
        {form.actionLatchOnOff, ToggleLatchMode},
        {form.actionCropToSelectedDevices, CropCanvasRequested},
    };
    for (const auto& [action, signal] : cases) {
        recorder->clear();
        action->trigger();
        EXPECT_EQ(posted(), std::vector<int>{signal}) << action->objectName().toStdString();
    }
    recorder->clear();
    // The microphone toggle is called as a slot directly.
    toolbar->micOnOff();
    EXPECT_EQ(posted(), std::vector<int>{ToggleMicrophone});
}

TEST_F(TopToolbarTest, MappingButtonsSwitchOneKindOnOrOff) {
    struct Case {
        ControlMappingMode current;
        QAction* pressed;
        ControlMappingMode posted;
    };
    // A mapping button turns its kind on from any other mode, and off, to
    // CONTROL_MAPPING_MODE_NONE, when that kind is already on. For example, the MIDI button posts
    // MIDI from keyboard mode and NONE from MIDI mode.
    const Case cases[] = {
        {CONTROL_MAPPING_MODE_KEYBOARD, form.actionMidiMapping, CONTROL_MAPPING_MODE_MIDI},
        {CONTROL_MAPPING_MODE_MIDI, form.actionMidiMapping, CONTROL_MAPPING_MODE_NONE},
        {CONTROL_MAPPING_MODE_NONE, form.actionKeyboardMapping, CONTROL_MAPPING_MODE_KEYBOARD},
        {CONTROL_MAPPING_MODE_MIDI, form.actionDmxMapping, CONTROL_MAPPING_MODE_DMX},
        {CONTROL_MAPPING_MODE_OSC, form.actionOscMapping, CONTROL_MAPPING_MODE_NONE},
    };
    for (const Case& c : cases) {
        // The current mode is set directly on the application, and the posted mode depends on it.
        application->setControlMappingMode(c.current);
        recorder->clear();
        c.pressed->trigger();
        auto set = recorder->last<GenericEvent<ControlMappingMode>>(SetControlMappingMode);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->getData(), c.posted) << c.pressed->objectName().toStdString() << " from " << c.current;
    }
    for (bool shared : {false, true}) {
        application->setSharedMapping(shared);
        // The shared button posts the opposite of the current shared setting, with id 0.
        form.actionSharedDeckMapping->trigger();
        auto set = recorder->last<GenericIdEvent<bool>>(SetSharedMapping);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->getId(), 0);
        EXPECT_EQ(set->getData(), !shared);
    }
}

TEST_F(TopToolbarTest, IconsFollowTheApplicationState) {
    // The expected picture is drawn by the very calls that draw the action's
    // icon, from the file the toolbar should have used: a pixmap keeps its
    // pixels premultiplied, and turning them back differs in the last bit
    // from one processor to another, but equal sources give equal bytes.
    auto picture = [](const std::string& name) {
        const QString path = QString::fromStdString(":/Icons/Icons/Toolbar/" + name + ".png");
        const QSize size = QImageReader(path).size();
        // A file that cannot be read gives an invalid size, so picture returns an empty image
        // instead of a drawing.
        return size.isValid() ? QIcon(path).pixmap(size).toImage() : QImage();
    };
    // Without the pictures nothing can be compared, so the test is skipped rather than failed.
    if (picture("snap-to-grid-active").isNull()) GTEST_SKIP() << "the form's toolbar pictures are not built in";
    auto shown = [&](QAction* action, const std::string& name) {
        const QImage expected = picture(name);
        // The icon is drawn at the file's own size, so both images come from the same source
        // through the same calls.
        return !expected.isNull() && action->icon().pixmap(expected.size()).toImage() == expected;
    };
    struct Case {
        QAction* action;
        const char* whenOn;
        const char* whenOff;
    };
    // Keyboard, DMX and OSC keep one picture in both passes, because the mapping mode below only
    // turns MIDI on or off. The shared deck button uses the dmx pictures.
    const Case cases[] = {
        {form.actionSnapToGrid, "snap-to-grid-active", "snap-to-grid"},
        {form.actionShowGrid, "show-grid-active", "show-grid"},
        {form.actionEditSequence, "edit-active", "edit"},
        {form.actionLatchOnOff, "latch-active", "latch"},
        {form.actionMidiMapping, "midi-active", "midi"},
        {form.actionKeyboardMapping, "keyboard", "keyboard"},
        {form.actionDmxMapping, "dmx", "dmx"},
        {form.actionOscMapping, "osc", "osc"},
        {form.actionSharedDeckMapping, "dmx-active", "dmx"},
    };
    // Each pair still tells its two pictures apart once drawn, so a wrong one fails.
    for (const Case& c : cases) {
        // A pair that names a single picture has nothing to tell apart.
        if (std::string(c.whenOn) == c.whenOff) continue;
        EXPECT_FALSE(picture(c.whenOn).isNull()) << c.whenOn;
        EXPECT_NE(picture(c.whenOn), picture(c.whenOff)) << c.whenOn << " and " << c.whenOff << " are drawn alike";
    }
    // This pair is checked on its own because the keyboard case above names one picture, yet the
    // end of the test needs the two pictures to differ.
    EXPECT_NE(picture("keyboard-active"), picture("keyboard"));
    for (bool on : {true, false}) {
        // Every state behind the pictures is set together: on in the first pass and off in the
        // second.
        application->setSnapToGrid(on);
        application->setShowGrid(on);
        application->setSequenceCellEditingMode(on);
        application->setLatchMode(on);
        application->setSharedMapping(on);
        application->setControlMappingMode(on ? CONTROL_MAPPING_MODE_MIDI : CONTROL_MAPPING_MODE_NONE);
        // The on pass refreshes through RefreshToolbar and the off pass through
        // SharedMappingChanged. Each of them must redraw every button in the list.
        post(on ? RefreshToolbar : SharedMappingChanged);
        for (const Case& c : cases)
            EXPECT_TRUE(shown(c.action, on ? c.whenOn : c.whenOff)) << c.action->objectName().toStdString() << " " << on;
    }
    // A learn dialog's mode leaves the four mapping buttons as they are.
    application->setControlMappingMode(CONTROL_MAPPING_MODE_KEYBOARD);
    // ControlMappingModeChanged with keyboard lights the keyboard button.
    post(new GenericEvent<ControlMappingMode>(ControlMappingModeChanged, CONTROL_MAPPING_MODE_KEYBOARD));
    // The keyboard dialog's mode, followed by a refresh, must keep the keyboard picture lit and
    // the MIDI button off.
    application->setControlMappingMode(CONTROL_MAPPING_MODE_KEYBOARD_DIALOG);
    post(RefreshToolbar);
    EXPECT_TRUE(shown(form.actionKeyboardMapping, "keyboard-active"));
    EXPECT_TRUE(shown(form.actionMidiMapping, "midi"));
}

TEST_F(TopToolbarTest, OutputButtonsExcludeEachOther) {
    struct Step {
        QAction* pressed;
        TrellNetSelectionMode posted;
        bool solidChecked;
        bool flashingChecked;
    };
    // Trace: flashing turns on; solid turns on and unchecks flashing; solid again turns both off
    // with SELECTION_MODE_NONE; flashing turns on; flashing again turns both off.
    const Step steps[] = {
        {form.actionFlashingOutput, SELECTION_MODE_FLASHING, false, true},
        {form.actionSolidColourOutput, SELECTION_MODE_SOLID, true, false},
        {form.actionSolidColourOutput, SELECTION_MODE_NONE, false, false},
        {form.actionFlashingOutput, SELECTION_MODE_FLASHING, false, true},
        {form.actionFlashingOutput, SELECTION_MODE_NONE, false, false},
    };
    int index = 0;
    for (const Step& step : steps) {
        // trigger toggles a checkable action's checked state as it activates it.
        step.pressed->trigger();
        auto set = recorder->last<GenericEvent<TrellNetSelectionMode>>(SetOutputSelectionMode);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->getData(), step.posted) << "step " << index;
        EXPECT_EQ(form.actionSolidColourOutput->isChecked(), step.solidChecked) << "step " << index;
        EXPECT_EQ(form.actionFlashingOutput->isChecked(), step.flashingChecked) << "step " << index;
        ++index;
    }
}

TEST_F(TopToolbarTest, ZoomMovesOneEntryAndPostsItsFactor) {
    QComboBox* zoom = toolbar->getZoomSelector();
    struct Case {
        int start;
        void (TopToolbar::*press)();
        int index;
        double factor;  // 0: nothing posted
    };
    // The factor is the entry's percentage over 100: index 10, 115 %, gives 1.15, and index 23,
    // 1000 %, gives 10.0. Zoom out at index 0 and zoom in at index 23 leave the index as it is and
    // post nothing.
    const Case cases[] = {
        {9, &TopToolbar::zoomInPressed, 10, 1.15},
        {1, &TopToolbar::zoomOutPressed, 0, 0.1},
        {0, &TopToolbar::zoomOutPressed, 0, 0},
        {23, &TopToolbar::zoomInPressed, 23, 0},
        {22, &TopToolbar::zoomInPressed, 23, 10.0},
    };
    for (const Case& c : cases) {
        {
            // Blocks the selector's signals so that setting the start index posts no zoom change
            // of its own.
            QSignalBlocker quiet(zoom);
            zoom->setCurrentIndex(c.start);
        }
        recorder->clear();
        (toolbar.get()->*c.press)();
        EXPECT_EQ(zoom->currentIndex(), c.index) << "from " << c.start;
        // recorder->of gives every ZoomChanged recorded, so a second post would fail the size
        // check.
        auto changed = recorder->of(ZoomChanged);
        if (c.factor == 0) {
            EXPECT_TRUE(changed.empty()) << "from " << c.start;
            continue;
        }
        ASSERT_EQ(changed.size(), 1u) << "from " << c.start;
        auto factor = std::dynamic_pointer_cast<GenericIdEvent<double>>(changed.front());
        ASSERT_TRUE(factor);
        // The factor is posted with id 0.
        EXPECT_EQ(factor->getId(), 0);
        EXPECT_DOUBLE_EQ(factor->getData(), c.factor) << "from " << c.start;
    }
    recorder->clear();
    // The last case left the selector at index 23. The form's zoom buttons move it one entry each,
    // down to 900 % and back up.
    form.actionZoomOut->trigger();
    EXPECT_EQ(zoom->currentText(), "900 %");
    form.actionZoomIn->trigger();
    EXPECT_EQ(zoom->currentText(), "1000 %");
}

TEST_F(TopToolbarTest, CanvasSizeDialogPostsAnUndoableResize) {
    // Answers dialogs through the function given to onDialog; the int that function returns is
    // taken as the dialog's result.
    AnsweringUser user;
    // Builds an answer that types the given width and height into the dialog's fields and closes
    // with the given result.
    auto enter = [](const char* width, const char* height, int result) {
        return [=](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("lineEditWidth")->setText(width);
            dialog->findChild<QLineEdit*>("lineEditHeight")->setText(height);
            return result;
        };
    };
    // Opens with 0 x 0 before the canvas size is known.
    QString shownWidth;
    user.onDialog([&](QDialog* dialog) {
        shownWidth = dialog->findChild<QLineEdit*>("lineEditWidth")->text();
        return int(QDialog::Rejected);
    });
    form.actionCanvasSize->trigger();
    // The dialog was rejected, so no resize command is pushed.
    EXPECT_EQ(shownWidth, "0");
    EXPECT_EQ(recorder->count(PushUndoCommand), 0);

    // The size arrives with id 0 and a SizeF payload, and it is what the dialog shows the next
    // time it opens.
    post(new GenericIdEvent<SizeF>(CanvasResized, 0, SizeF(640, 480)));
    post(new GenericEvent<int>(CanvasResized, 5));  // another payload: ignored
    QString shownSize;
    user.onDialog([&](QDialog* dialog) {
        shownSize = dialog->findChild<QLineEdit*>("lineEditWidth")->text() + "x" +
                    dialog->findChild<QLineEdit*>("lineEditHeight")->text();
        return enter("800", "600", QDialog::Accepted)(dialog);
    });
    form.actionCanvasSize->trigger();
    EXPECT_EQ(shownSize, "640x480");
    auto pushed = recorder->last<CommandEvent>(PushUndoCommand);
    ASSERT_TRUE(pushed);
    // Wrapped in a unique_ptr, the command is deleted at the end of the test.
    std::unique_ptr<QUndoCommand> command(pushed->getCommand());
    EXPECT_TRUE(dynamic_cast<ResizeCanvasCommand*>(command.get()));

    // A size that is not a positive number is refused with a message.
    recorder->clear();
    user.onDialog(enter("abc", "600", QDialog::Accepted));
    form.actionCanvasSize->trigger();
    EXPECT_EQ(recorder->count(PushUndoCommand), 0);
    // Exactly one message is shown for the refused width.
    ASSERT_EQ(user.messages.size(), 1u);
}

TEST_F(TopToolbarTest, HoverHelpFollowsTheButtons) {
    const std::pair<QAction*, const char*> cases[] = {
        {form.actionMappingMode, "Switch to LED mapping mode."},
        {form.actionLatchOnOff,
         "Toggle latch mode. When inactive, sequence is played only while the mapped key is kept pressed. "},
        {form.actionModeNext, "Switch to next mode."},
        {form.actionZoomIn, "Click to zoom in the canvas."},
        {form.actionZoomOut, "Click to zoom out the canvas."},
        {form.actionFlashingOutput, "Flashing output. Mapped devices will blink."},
        {form.actionSharedDeckMapping, "Activate/deactivate shared deck mapping."},
    };
    for (const auto& [action, text] : cases) {
        // hover() emits the action's hovered signal, and the help text must follow it.
        action->hover();
        EXPECT_EQ(lastHelp(), text) << action->objectName().toStdString();
    }
    QEvent leave(QEvent::Leave);
    // A Leave on the mode toolbar clears the help text.
    QApplication::sendEvent(form.toolBarMode1, &leave);
    EXPECT_EQ(lastHelp(), "");
    // Sets a non-empty help text again, so the logo's clearing below can be seen.
    form.actionSnapToGrid->hover();
    QEvent enter(QEvent::Enter);
    QLabel* logo = nullptr;
    for (QAction* action : form.toolBarRight->actions())
        if (auto label = qobject_cast<QLabel*>(form.toolBarRight->widgetForAction(action))) logo = label;
    ASSERT_TRUE(logo);
    QApplication::sendEvent(logo, &enter);
    EXPECT_EQ(lastHelp(), "");
}

TEST_F(TopToolbarTest, EventsFromAnotherThreadReachTheToolbarOnTheGuiThread) {
    // Joined at once, so the event is queued but not handled until processEvents below.
    std::thread engine([this] { post(new GenericIdEvent<SizeF>(CanvasResized, 0, SizeF(320, 200))); });
    engine.join();
    AnsweringUser user;
    QString shown;
    user.onDialog([&](QDialog* dialog) {
        shown = dialog->findChild<QLineEdit*>("lineEditWidth")->text();
        return int(QDialog::Rejected);
    });
    QCoreApplication::processEvents();
    form.actionCanvasSize->trigger();
    // The dialog shows 320, the width that the other thread posted.
    EXPECT_EQ(shown, "320");
}

}  // namespace
