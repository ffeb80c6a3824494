// The keying range editor on its own: the hue and luminance strips, the
// centre in the middle of the bar, the mirrored handles, and what a drag of
// the bar or a handle reports.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "visualsettings/ColorBarWidget.h"
#include "visualsettings/KeyingRangeWidget.h"

namespace {

// The editor is built on its own, with no event bus or world around it.
class KeyingRangeTest : public ::testing::Test {
protected:
    QSlider* slider(const char* name) { return editor.findChild<QSlider*>(name); }
    // The values are read in this order: left range, right range, left slope, right slope.
    std::vector<int> handles() {
        return {slider("rangeLeftSlider")->value(), slider("rangeRightSlider")->value(), slider("slopeLeftSlider")->value(),
                slider("slopeRightSlider")->value()};
    }
    KeyingRangeWidget editor;
};

// Hue step 127 reads 127 × 360 / 255 = 179.29, which is cut to 179.
TEST_F(KeyingRangeTest, ValuesShowAtTheMiddleOfTheBar) {
    EXPECT_EQ(179, editor.keyingCenter()) << "a fresh editor shows the hue of step 127";
    struct Case {
        const char* name;
        bool luminance;
        int offset, center, width, slope;
        int shownOffset, shownCenter, shownWidth, shownSlope;
    };
    // An offset of -1 lets the editor choose the step from the centre. In hue mode centre 0 gives
    // offset 127, and in luminance mode white 256 gives 0 and black 0 gives 100. A stored offset
    // of 20 is kept as it is. A width of 15 shows as 14, and a width of 300 as 254.
    const Case cases[] = {
        {"hue, centre 0", false, -1, 0, 0, 0, 127, 0, 0, 0},
        {"hue, stored offset", false, 20, 0, 40, 60, 20, 0, 40, 60},
        {"luminance, white", true, -1, 256, 15, 15, 0, 256, 14, 14},
        {"luminance, black", true, -1, 0, 15, 15, 100, 0, 14, 14},
        {"hue, too wide", false, -1, 0, 300, 300, 127, 0, 254, 254},
    };
    for (const Case& c : cases) {
        if (c.luminance)
            editor.setLuminanceMode();
        else
            editor.setChrominanceMode();
        editor.setValues(c.offset, c.center, c.width, c.slope);
        EXPECT_EQ(c.shownOffset, editor.keyingOffset()) << c.name;
        // The centre is checked only when the offset was derived from it.
        if (c.offset < 0) {
            EXPECT_EQ(c.shownCenter, editor.keyingCenter()) << c.name;
        }
        EXPECT_EQ(c.shownWidth, editor.keyingWidth()) << c.name;
        EXPECT_EQ(c.shownSlope, editor.keyingSlope()) << c.name;
    }
    editor.setChrominanceMode();
    editor.setValues(-1, 0, 0, 0);
    // Each left handle is 127 minus its right partner, so width 0 gives 127 and 0.
    EXPECT_EQ((std::vector<int>{127, 0, 127, 0}), handles()) << "the left handles mirror the right ones";
    editor.setValues(-1, 3, 0, 0);
    // Hue steps 2 and 3 read 2.82 and 4.23, cut to 2 and 4, so no step yields 3. The editor then
    // falls back to offset 127, as for centre 0.
    EXPECT_EQ(127, editor.keyingOffset()) << "no hue step holds 3";
}

// The offsets range from large negative values to near the int limit. Whatever the offset, the
// centre must stay between step 0's 0 and step 254's 358.59, which is cut to 358.
TEST_F(KeyingRangeTest, AnyStoredOffsetReadsAStepOfTheStrip) {
    for (int offset : {-1000000000, -255, 255, 2000000000}) {
        editor.setValues(offset, 0, 0, 0);
        const int centre = editor.keyingCenter();
        EXPECT_GE(centre, 0) << offset;
        EXPECT_LE(centre, 358) << offset;
    }
}

// While the bar is pressed, a plain setValues is ignored. Dragging 10 pixels left gives offset
// -10, so the middle reads step 127 + 10: 137 × 360 / 255 = 193.4, cut to 193. The whole drag
// gives one start, one change and one end. The last press is released so the bar isn't left held.
TEST_F(KeyingRangeTest, DraggingTheBarTurnsTheStrip) {
    ColorBarWidget* bar = editor.colorBar();
    editor.setValues(0, 0, 20, 20);
    QSignalSpy changed(&editor, &KeyingRangeWidget::keyingRangeChanged);
    QSignalSpy started(&editor, &KeyingRangeWidget::keyingRangeChangeStart);
    QSignalSpy ended(&editor, &KeyingRangeWidget::keyingRangeChangeEnd);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    editor.setValues(50, 0, 20, 20);
    EXPECT_EQ(0, editor.keyingOffset()) << "held by the user";
    QTest::mouseMove(bar, QPoint(90, 10));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(90, 10));
    EXPECT_EQ(-10, editor.keyingOffset());
    EXPECT_EQ(bar->valueAt(127), editor.keyingCenter());
    EXPECT_EQ(static_cast<int>((127 + 10) * 360 / 255.0f), editor.keyingCenter());
    EXPECT_EQ(1, started.count());
    EXPECT_EQ(1, changed.count());
    EXPECT_EQ(1, ended.count());

    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    editor.setValuesForced(30, 0, 20, 20);
    EXPECT_EQ(30, editor.keyingOffset()) << "a forced set moves a held bar";
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
}

// Width 20 and slope 40 put the right handles at half of each, 10 and 20, and the left ones at 117
// and 107. Moving the right range to 30 pushes the right slope to 30, and its mirror to 97. A
// slope of 5 inside the range snaps back to 30. A left slope of 50 puts the right slope at 127 −
// 50 = 77, and the slope is reported as 154, twice 77.
TEST_F(KeyingRangeTest, SlopeHandlesStayOutsideTheRangeHandles) {
    editor.setChrominanceMode();
    editor.setValues(0, 0, 20, 40);
    EXPECT_EQ((std::vector<int>{117, 10, 107, 20}), handles());
    slider("rangeRightSlider")->setValue(30);
    EXPECT_EQ((std::vector<int>{97, 30, 97, 30}), handles()) << "the range pushes the slope along";
    slider("slopeRightSlider")->setValue(5);
    EXPECT_EQ((std::vector<int>{97, 30, 97, 30}), handles()) << "the slope snaps back to the range";
    slider("slopeLeftSlider")->setValue(50);
    EXPECT_EQ((std::vector<int>{97, 30, 50, 77}), handles());
    EXPECT_EQ(154, editor.keyingSlope());
}

// After a reset the bar is disabled and grey, and the handles are hidden. Luminance mode shows the
// handles again, with a maximum of 100.
TEST_F(KeyingRangeTest, ResetGreysTheBarAndHidesTheHandles) {
    editor.reset();
    EXPECT_FALSE(editor.colorBar()->isEnabled());
    EXPECT_EQ(0, editor.keyingCenter());
    EXPECT_EQ(0xBBBBBBu, editor.colorBar()->colorAt(10));
    EXPECT_TRUE(slider("rangeLeftSlider")->isHidden());
    editor.setLuminanceMode();
    EXPECT_FALSE(slider("rangeLeftSlider")->isHidden());
    EXPECT_EQ(100, slider("rangeLeftSlider")->maximum());
}

}  // namespace
