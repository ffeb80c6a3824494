/*
 * Drives the project's input widgets with real key and mouse events and checks which keys each
 * widget keeps and which it passes on to window shortcuts. Each shortcut test builds a
 * ShortcutWindow around one widget, registers counted shortcuts on the keys under test, sends key
 * clicks, then compares the counts and the widget's own state. The Dial fixture drags a
 * QCustomDial vertically and checks how values scale and clamp, and which signals a press and a
 * release emit.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "common/ComboBox.h"
#include "common/DoubleSpinBox.h"
#include "common/LineEdit.h"
#include "common/QCustomDial.h"
#include "common/QTabWidgetWithBar.h"
#include "common/SpinBox.h"

namespace {

// A window with one input widget in focus and application shortcuts on the
// keys under test.
class ShortcutWindow {
public:
    // The layout reparents the input, so the window owns it and deletes it. The window must be
    // active and the input focused for key clicks to reach both the widget and the window's
    // shortcuts.
    explicit ShortcutWindow(QWidget* input) : input(input) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(input);
        window.resize(300, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        input->setFocus(Qt::OtherFocusReason);
    }
    // Counts the shortcut's activations.
    std::shared_ptr<int> shortcut(const QKeySequence& keys) {
        // The counter is shared between the lambda and the caller, so the test can still read it
        // however long the QShortcut lives.
        auto count = std::make_shared<int>(0);
        auto* shortcut = new QShortcut(keys, &window);
        // Window context lets the shortcut fire while focus sits on the child input rather than on
        // the window itself.
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, [count] { ++*count; });
        return count;
    }

    QWidget window;
    // Non-owning pointer; the window deletes the input through the layout.
    QWidget* input;
};

TEST(InputWidgetsTest, LineEditLeavesUndoToTheApplication) {
    // Made without a parent; ShortcutWindow adopts it through its layout.
    auto* edit = new LineEdit(nullptr);
    ShortcutWindow world(edit);
    auto undo = world.shortcut(QKeySequence("Ctrl+Z"));
    QTest::keyClicks(edit, "abc");
    // With text typed, Ctrl+Z must fire the application shortcut once and leave "abc" untouched,
    // which shows the edit passed the key on instead of undoing.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(*undo, 1);
    EXPECT_EQ(edit->text().toStdString(), "abc") << "the line edit's own undo ran";
}

TEST(InputWidgetsTest, LineEditKeepsTheArrows) {
    auto* edit = new LineEdit(nullptr);
    ShortcutWindow world(edit);
    auto left = world.shortcut(QKeySequence(Qt::Key_Left));
    QTest::keyClicks(edit, "abc");
    // Plain Left stays with the edit: the shortcut count stays 0 and the cursor moves from 3 to 2.
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(*left, 0);
    EXPECT_EQ(edit->cursorPosition(), 2);
}

TEST(InputWidgetsTest, ReadOnlyLineEditBehavesLikeItsBase) {
    // A line edit claims its copy key itself; only the editable one yields it.
    for (bool readOnly : {false, true}) {
        auto* edit = new LineEdit(nullptr);
        edit->setText("abc");
        edit->setReadOnly(readOnly);
        ShortcutWindow world(edit);
        auto copy = world.shortcut(QKeySequence("Ctrl+C"));
        // Selecting all gives the copy key something to act on in both cases.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(*copy, readOnly ? 0 : 1) << (readOnly ? "read-only" : "editable");
    }
}

TEST(InputWidgetsTest, SpinBoxStepsWithArrowsAndYieldsControlArrows) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool shortcutExists;
        int shortcutCount;
        int value;
    };
    // Every case starts at 5. Plain Up and Shift+Up step once to 6. Ctrl+Up yields to a matching
    // shortcut and the value stays 5. Without a shortcut the ten-step press gives 15.
    const Case cases[] = {
        {"Up", Qt::NoModifier, true, 0, 6},
        {"Ctrl+Up with a shortcut", Qt::ControlModifier, true, 1, 5},
        // A normal key press then, which a spin box takes as ten steps.
        {"Ctrl+Up without a shortcut", Qt::ControlModifier, false, 0, 15},
        {"Shift+Up", Qt::ShiftModifier, true, 0, 6},
    };
    for (const Case& c : cases) {
        // A range of 0 to 100 leaves room for the 15 of the ten-step case.
        auto* spin = new SpinBox(nullptr);
        spin->setRange(0, 100);
        spin->setValue(5);
        ShortcutWindow world(spin);
        // Without a registered shortcut a fresh zero counter is used, so the same check reads 0.
        auto up = c.shortcutExists ? world.shortcut(QKeySequence(c.modifiers | Qt::Key_Up)) : std::make_shared<int>(0);
        QTest::keyClick(spin, Qt::Key_Up, c.modifiers);
        EXPECT_EQ(*up, c.shortcutCount) << c.name;
        EXPECT_EQ(spin->value(), c.value) << c.name;
    }
}

// Ctrl+Z must reach the window shortcut from every widget, while Alt+Right stays with the widget
// and its shortcut count stays 0.
TEST(InputWidgetsTest, EveryInputYieldsOtherKeysToShortcuts) {
    struct Case {
        const char* name;
        QWidget* widget;
    };
    auto* combo = new ComboBox(nullptr);
    combo->addItems({"one", "two"});
    auto* number = new DoubleSpinBox(nullptr);
    const Case cases[] = {{"LineEdit", new LineEdit(nullptr)},
                          {"SpinBox", new SpinBox(nullptr)},
                          {"DoubleSpinBox", number},
                          {"ComboBox", combo}};
    // Each iteration's window adopts its widget and deletes it at the end of the iteration, so
    // each pointer in cases is used only once.
    for (const Case& c : cases) {
        ShortcutWindow world(c.widget);
        auto undo = world.shortcut(QKeySequence("Ctrl+Z"));
        auto mode = world.shortcut(QKeySequence("Alt+Right"));
        QTest::keyClick(c.widget, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(c.widget, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(*undo, 1) << c.name;
        EXPECT_EQ(*mode, 0) << c.name << ": arrows stay with the widget";
    }
}

TEST(InputWidgetsTest, ComboBoxKeepsDownAndUp) {
    auto* combo = new ComboBox(nullptr);
    combo->addItems({"one", "two", "three"});
    ShortcutWindow world(combo);
    auto down = world.shortcut(QKeySequence(Qt::Key_Down));
    // With a Down shortcut present, the combo still keeps the key: the count stays 0 and the
    // selection moves from index 0 to 1.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(*down, 0);
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST(InputWidgetsTest, TabWidgetWithBarHandsOutItsBar) {
    // Checks that the public tabBar accessor returns the widget's own bar, holding the one tab
    // added.
    QTabWidgetWithBar tabs(nullptr);
    tabs.addTab(new QWidget, "one");
    ASSERT_NE(tabs.tabBar(), nullptr);
    EXPECT_EQ(tabs.tabBar()->count(), 1);
}

// ---------------------------------------------------------------- dial

class Dial : public ::testing::Test {
protected:
    void SetUp() override {
        // A 32 by 32 dial with its centre at (16,16); the maximum of 255 is the upper clamp for
        // drags.
        dial.setFixedSize(32, 32);
        dial.setMaximum(255);
        dial.show();
        QApplication::setActiveWindow(&dial);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dial));
    }
    // Presses, then moves with the button still held. The release is left to the caller, so each
    // case can check the value in the middle of the drag.
    void drag(int fromY, int toY) {
        QTest::mousePress(&dial, Qt::LeftButton, Qt::NoModifier, QPoint(16, fromY));
        QTest::mouseMove(&dial, QPoint(16, toY));
    }
    QCustomDial dial;
};

TEST_F(Dial, DragsFourPerPixelWithinTheBounds) {
    struct Case {
        int start;
        int pixelsUp;
        int value;
    };
    // Four per pixel upward. From 100, 10 pixels up gives 140. From 200, 40 pixels up would give
    // 360 and is clamped to 255. From 10, 10 pixels down would give -30 and is clamped to 0. A
    // move of zero pixels still emits valueChanged once, with the unchanged 50.
    const Case cases[] = {{100, 10, 140}, {200, 40, 255}, {10, -10, 0}, {50, 0, 50}};
    for (const Case& c : cases) {
        dial.setValue(static_cast<float>(c.start));
        // The spy is made after setValue, so that call's own emission is not counted.
        QSignalSpy changes(&dial, &QCustomDial::valueChanged);
        drag(16, 16 - c.pixelsUp);
        EXPECT_EQ(dial.value(), c.value) << "from " << c.start << " dragged " << c.pixelsUp;
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.first().first().toInt(), c.value);
        // Each drag is released so that the next case starts with no button held.
        QTest::mouseRelease(&dial, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16 - c.pixelsUp));
    }
}

TEST_F(Dial, PressTakesFocusAndReleaseEmitsOnlySliderReleased) {
    QSignalSpy pressed(&dial, &QCustomDial::sliderPressed);
    QSignalSpy released(&dial, &QCustomDial::sliderReleased);
    QSignalSpy changes(&dial, &QCustomDial::valueChanged);
    QSignalSpy mouse(&dial, &QCustomDial::mouseReleased);
    // A press with no movement must emit sliderPressed and take focus. Its release must emit only
    // sliderReleased: no valueChanged and no mouseReleased.
    QTest::mousePress(&dial, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(dial.hasFocus());
    QTest::mouseRelease(&dial, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(mouse.count(), 0);
}

TEST_F(Dial, MovingWithoutAPressChangesNothing) {
    dial.setValue(77);
    QSignalSpy changes(&dial, &QCustomDial::valueChanged);
    // A move to y 2 would be a large change if it counted as a drag.
    QTest::mouseMove(&dial, QPoint(16, 2));
    EXPECT_EQ(dial.value(), 77);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(Dial, SetValueTruncatesWithoutBounds) {
    QSignalSpy changes(&dial, &QCustomDial::valueChanged);
    // 300.7 becomes 300, above the maximum of 255, so setValue neither rounds nor clamps.
    dial.setValue(300.7f);
    EXPECT_EQ(dial.value(), 300);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toInt(), 300);
    // Values beyond an int and a zero maximum still draw.
    dial.setValue(1e12f);
    dial.setMaximum(0);
    // grab paints the widget into a pixmap; a null pixmap would mean painting failed.
    EXPECT_FALSE(dial.grab().isNull());
}

}  // namespace
