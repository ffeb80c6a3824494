// The mixing panel over the programming controller: the rows it shows for
// each copy and mask mode, live values while a control is held, one undo
// command per finished edit (keys and wheel included), the one-shot remove
// buttons, and the selection that empties it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "ProgrammingWorld.h"
#include "model/CueSettingsEvent.h"
#include "visualsettings/ColorBarWidget.h"
#include "visualsettings/KeyingRangeWidget.h"
#include "visualsettings/Mixing.h"
#include "visualsettings/MixingEventListener.h"

namespace {

// Each test starts with a shown Mixing panel, two cues placed on layers 0 and 1, and only the
// first of them selected.
class MixingPanelTest : public ProgrammingWorld {
protected:
    void SetUp() override {
        ProgrammingWorld::SetUp();
        panel = std::make_unique<Mixing>();
        panel->show();
        listen(panel->getEventListener());
        a = placeCue(0, 0, 8);
        b = placeCue(1, 0, 8);
        selectCues({a->getId()});
        // Cleared after the selection, so the counts of SetCueMixingSettings and ShowHelpText in
        // each test cover only what that test itself does.
        recorder->clear();
    }

    // Finds a descendant of the panel by object name; findChild gives null when no child has that
    // name and type.
    template <typename T = QWidget>
    T* child(const char* name) {
        return panel->findChild<T*>(name);
    }
    QSlider* transparency() { return child<QSlider>("transparency"); }
    KeyingRangeWidget* keying() { return child<KeyingRangeWidget>("doubleSlider"); }
    std::string percent() { return child<QLabel>("mixingTransparencyPercentageLabel")->text().toStdString(); }
    // A reference into the cue itself: tests write settings through it directly, and the panel
    // shows them only after the cue is selected again, as the percentage and dial tests do.
    MixingSettings& mixingOf(PatternFile* cue) { return cue->getMixingSettings(); }

    // Mouse drag of a dial upwards by the given pixels.
    void turnDial(const char* name, int pixels) {
        QWidget* dial = child(name);
        // Presses at (16, 20), moves up one pixel per mouseMove and releases at the last point, so
        // a turn of 5 pixels makes 5 moves, to rows 19 down to 15, and the dial test expects one
        // live change per move.
        QTest::mousePress(dial, Qt::LeftButton, Qt::NoModifier, QPoint(16, 20));
        for (int moved = 1; moved <= pixels; ++moved) QTest::mouseMove(dial, QPoint(16, 20 - moved));
        QTest::mouseRelease(dial, Qt::LeftButton, Qt::NoModifier, QPoint(16, 20 - pixels));
    }

    std::unique_ptr<Mixing> panel;
    // a is selected by SetUp; b stays unselected until a test selects it, alone or with a.
    PatternFile* a = nullptr;
    PatternFile* b = nullptr;
};

// The transparency row is shown only in the mix mode: with it, the none mask button sits at 78 and
// the dials at 150, each 35 pixels below where they sit once addition hides the row (43 and 115).
TEST_F(MixingPanelTest, RowsFollowTheCopyAndMaskModes) {
    EXPECT_EQ("100 %", percent());
    EXPECT_EQ(43 + 35, child("none")->y()) << "mix: the transparency row shows";
    EXPECT_EQ(115 + 35, child("mixingDialR")->y()) << "no mask: no keying row";

    QTest::mouseClick(child<QPushButton>("addition"), Qt::LeftButton);
    EXPECT_EQ(TRANSFERT_ADD, mixingOf(a).getCopyMode());
    EXPECT_TRUE(child("transparency")->isHidden());
    EXPECT_EQ(43, child("none")->y());
    EXPECT_EQ(115, child("mixingDialR")->y());

    // Back to the mix mode, then a luminance mask: the keying slider row appears at 141 and moves
    // the dials from 150 down to 200, while the mask buttons stay at 78.
    QTest::mouseClick(child<QPushButton>("transparentSmooth"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("luminanceAccept"), Qt::LeftButton);
    EXPECT_EQ(MASK_LUMINANCE, mixingOf(a).getMaskMode());
    EXPECT_EQ(MASK_FILTER_PASS, mixingOf(a).getMaskFilterType());
    EXPECT_EQ(78, child("none")->y());
    EXPECT_EQ(141, child("doubleSlider")->y());
    EXPECT_EQ(200, child("mixingDialR")->y());
    // Each of the three clicks is its own command, so one undo takes back only the luminance mask:
    // the mode returns to none, its button is checked again and the keying row hides.
    EXPECT_EQ(3, desk->pushed);
    desk->stack.undo();
    EXPECT_EQ(MASK_NONE, mixingOf(a).getMaskMode());
    EXPECT_TRUE(child<QPushButton>("none")->isChecked());
    EXPECT_TRUE(child("doubleSlider")->isHidden());
}

TEST_F(MixingPanelTest, TransparencyShowsAsAPercentage) {
    // Transparency runs 0 to 255 and shows as a whole percentage: 1 is 0.39 % and shows as 0, 128
    // is 50.2 % and shows as 50. The cue is selected again after each write so the panel refills
    // from it.
    for (auto [value, text] : std::vector<std::pair<int, std::string>>{{0, "0 %"}, {1, "0 %"}, {128, "50 %"}, {255, "100 %"}}) {
        mixingOf(a).setTransparency(value);
        selectCues({a->getId()});
        EXPECT_EQ(text, percent()) << value;
    }
}

TEST_F(MixingPanelTest, ADragPlaysEveryValueAndIsOneUndoStep) {
    QSlider* slider = transparency();
    // Holding the slider down makes each of the four values (250, 200, 150, 100) a live change to
    // the cue without a command; only the release below pushes one.
    slider->setSliderDown(true);
    for (int value = 250; value >= 100; value -= 50) slider->setValue(value);
    EXPECT_EQ(4, recorder->count(SetCueMixingSettings)) << "one live change per value";
    EXPECT_EQ(0, desk->pushed);
    EXPECT_EQ(100, mixingOf(a).getTransparency());

    // An echo of the cue's settings while the slider is held moves nothing.
    auto echo = new CueSettingsEvent(CueSettings, a->getId());
    MixingSettings other = mixingOf(a);
    other.setTransparency(7);
    echo->setMixingSettings(MixingSettingsDto(other));
    post(echo);
    EXPECT_EQ(100, slider->value());

    slider->setSliderDown(false);
    ASSERT_EQ(1, desk->pushed);
    EXPECT_EQ(100, mixingOf(a).getTransparency());
    // The single command remembers 255, the value before the press, not the last live one, and the
    // slider follows the undo.
    desk->stack.undo();
    EXPECT_EQ(255, mixingOf(a).getTransparency()) << "the undo spans the whole drag";
    EXPECT_EQ(255, slider->value());
}

// Without a held handle each key press is a finished edit: Left takes one step (255 to 254) and
// PageDown a page step (254 to 244), each pushed as its own command with no live change, so one
// undo returns to 254.
TEST_F(MixingPanelTest, KeyAndWheelStepsAreWholeEdits) {
    QSlider* slider = transparency();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(2, desk->pushed);
    EXPECT_EQ(0, recorder->count(SetCueMixingSettings));
    EXPECT_EQ(244, mixingOf(a).getTransparency());
    desk->stack.undo();
    EXPECT_EQ(254, mixingOf(a).getTransparency());
    EXPECT_EQ(254, slider->value()) << "what is shown is the cue's";

    // Choosing a chrominance mask shows the keying row; its right handle is a slider inside
    // KeyingRangeWidget, and after both the key step and its undo the widget's width must equal
    // the cue's mask width.
    QTest::mouseClick(child<QPushButton>("chrominanceReject"), Qt::LeftButton);
    auto* handle = keying()->findChild<QSlider*>("rangeRightSlider");
    // Counted from here because the mask click above already pushed a command.
    const int pushed = desk->pushed;
    handle->setFocus();
    QTest::keyClick(handle, Qt::Key_Right);
    EXPECT_EQ(pushed + 1, desk->pushed) << "a key step on a keying handle";
    EXPECT_EQ(keying()->keyingWidth(), mixingOf(a).getMaskWidth());
    desk->stack.undo();
    EXPECT_EQ(keying()->keyingWidth(), mixingOf(a).getMaskWidth());
}

// Pressing at x 100 on the colour bar and moving to 95 and then 90 gives two live changes, one per
// move, and the release adds one command whose undo restores the centre from before the press.
TEST_F(MixingPanelTest, AKeyingDragPlaysAndEndsInOneUndoStep) {
    QTest::mouseClick(child<QPushButton>("chrominanceAccept"), Qt::LeftButton);
    const int before = mixingOf(a).getMaskCenter();
    ColorBarWidget* bar = keying()->colorBar();
    const int pushed = desk->pushed;
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QTest::mouseMove(bar, QPoint(95, 10));
    QTest::mouseMove(bar, QPoint(90, 10));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(90, 10));
    EXPECT_EQ(2, recorder->count(SetCueMixingSettings));
    EXPECT_EQ(pushed + 1, desk->pushed);
    EXPECT_NE(before, mixingOf(a).getMaskCenter());
    EXPECT_EQ(keying()->keyingCenter(), mixingOf(a).getMaskCenter());
    desk->stack.undo();
    EXPECT_EQ(before, mixingOf(a).getMaskCenter());
}

TEST_F(MixingPanelTest, DialsPlayWhileTurnedAndEndInOneUndoStep) {
    // Written straight to the cue and shown by selecting it again; a 5-pixel turn then gives five
    // live changes and ends at 120, 20 above the start.
    mixingOf(a).setEffectR(100);
    selectCues({a->getId()});
    turnDial("mixingDialR", 5);
    EXPECT_EQ(5, recorder->count(SetCueMixingSettings));
    ASSERT_EQ(1, desk->pushed);
    EXPECT_EQ(120, mixingOf(a).getEffectR());
    desk->stack.undo();
    EXPECT_EQ(100, mixingOf(a).getEffectR());
}

TEST_F(MixingPanelTest, RemoveButtonsAreOneShotLuminanceRejects) {
    struct Case {
        const char* button;
        int center;
    };
    // Black sets the mask centre to 0 and white to 256, each with width and slope 14, in one
    // command; the pressed button does not stay checked, while the luminance reject mode button
    // does.
    for (const Case& c : {Case{"luminanceRejectBlack", 0}, Case{"luminanceRejectWhite", 256}}) {
        // Empties the undo stack, resets the cue's settings and refills the panel, so the second
        // button starts from no mask and not from the first button's result.
        desk->stack.clear();
        mixingOf(a) = MixingSettings();
        selectCues({a->getId()});
        const int pushed = desk->pushed;
        QTest::mouseClick(child<QPushButton>(c.button), Qt::LeftButton);
        EXPECT_EQ(pushed + 1, desk->pushed) << c.button;
        EXPECT_EQ(MASK_LUMINANCE, mixingOf(a).getMaskMode()) << c.button;
        EXPECT_EQ(MASK_FILTER_REJECT, mixingOf(a).getMaskFilterType()) << c.button;
        EXPECT_EQ(c.center, mixingOf(a).getMaskCenter()) << c.button;
        EXPECT_EQ(14, mixingOf(a).getMaskWidth()) << c.button;
        EXPECT_EQ(14, mixingOf(a).getMaskSlope()) << c.button;
        EXPECT_FALSE(child<QPushButton>(c.button)->isChecked()) << c.button;
        EXPECT_TRUE(child<QPushButton>("luminanceReject")->isChecked()) << c.button;
    }
}

TEST_F(MixingPanelTest, SeveralCuesOrNoneEmptyThePanel) {
    // With two cues selected the panel is emptied and disabled, so a click on a disabled mode
    // button pushes nothing.
    selectCues({a->getId(), b->getId()});
    EXPECT_FALSE(transparency()->isEnabled());
    EXPECT_FALSE(child("addition")->isEnabled());
    QTest::mouseClick(child<QPushButton>("addition"), Qt::LeftButton);
    EXPECT_EQ(0, desk->pushed);
    selectCues({b->getId()});
    EXPECT_TRUE(transparency()->isEnabled());
    QTest::mouseClick(child<QPushButton>("addition"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("luminanceReject"), Qt::LeftButton);
    // Both buttons are made checked first, so the checks at the end prove that clearing the
    // selection unchecks them.
    ASSERT_TRUE(child<QPushButton>("addition")->isChecked() && child<QPushButton>("luminanceReject")->isChecked());
    post(CueSelectionCleared);
    EXPECT_FALSE(transparency()->isEnabled());
    // An emptied panel shows no percentage at all, not a stale one.
    EXPECT_EQ("", percent());
    for (const char* mode : {"transparentSmooth", "addition", "substraction", "multiplication", "minimum", "maximum",
                             "none", "luminanceReject", "luminanceAccept", "chrominanceReject", "chrominanceAccept"})
        EXPECT_FALSE(child<QPushButton>(mode)->isChecked()) << mode << " is still shown for no cue";
}

TEST_F(MixingPanelTest, ControlsExplainThemselves) {
    // Enter and leave events are sent straight to the widgets, so no real pointer is moved; all
    // three positions are (1, 1).
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(child("chrominanceAccept"), &enter);
    // chrominanceAccept posts no help on enter, yet leaving it still posts a help text, and that
    // text is empty.
    EXPECT_EQ(0, recorder->count(ShowHelpText)) << "one button has no help";
    QApplication::sendEvent(child("chrominanceAccept"), &leave);
    EXPECT_EQ("", recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
    QApplication::sendEvent(child("mixingDialG"), &enter);
    EXPECT_EQ("Click and rotate the knob to control selected cue's green component.",
              recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
}

}  // namespace
