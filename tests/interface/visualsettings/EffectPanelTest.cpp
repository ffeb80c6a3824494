// The effect panel over the programming controller: the selected cue's effect
// shown on a copy, each finished change one undo command holding the effect
// before and after, the selector choosing the cue's effect, and undo reaching
// the cue that was edited.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "ProgrammingWorld.h"
#include "visualsettings/EffectListWidget.h"
#include "visualsettings/EffectListWidgetListener.h"
#include "visualsettings/EffectWidget.h"
#include "visualsettings/EffectWidgetListener.h"

namespace {

class EffectPanelTest : public ProgrammingWorld {
protected:
    void SetUp() override {
        ProgrammingWorld::SetUp();
        application->addEffect(new VisualEffect("Blur", 2));
        application->addEffect(new VisualEffect("Kaleidoscope", 4));
        panel = std::make_unique<EffectWidget>();
        listen(panel->getEventListener());
        listen(panel->getEffectListEventListener());
        post(new GenericListEvent<std::string>(EffectListLoaded, {"Blur", "Kaleidoscope"}));
        a = placeCue(0, 0, 8);
        b = placeCue(1, 0, 8);
        own = std::make_shared<VisualEffect>("Kaleidoscope", 4);
        for (int i = 0; i < 4; ++i) own->setParam(i, 10 * (i + 1));
        a->setEffect(own);
        selectCues({a->getId()});
    }

    QSlider* slider(int number) { return panel->findChild<QSlider*>(QString("effectParameter%1").arg(number)); }

    std::unique_ptr<EffectWidget> panel;
    PatternFile* a = nullptr;
    PatternFile* b = nullptr;
    std::shared_ptr<VisualEffect> own;
};

// Holding the slider down and moving it through 21, 51, 81, 111, 141, 171 and then 200 must push
// nothing. Only the release pushes one command. That command gives cue a a new effect object whose
// parameter 1 is 200, while `own` keeps its 20 and parameter 2 keeps its 30. Undo and redo must
// move both the cue and the slider.
TEST_F(EffectPanelTest, ASliderReleaseIsOneUndoableChangeOfTheCuesEffect) {
    EXPECT_EQ(20, slider(2)->value());
    QSlider* second = slider(2);
    second->setSliderDown(true);
    for (int value = 21; value <= 200; value += 30) second->setValue(value);
    second->setValue(200);
    EXPECT_EQ(0, desk->pushed) << "nothing while the slider is held";
    second->setSliderDown(false);
    ASSERT_EQ(1, desk->pushed);
    EXPECT_EQ(200, a->getEffect()->getParam(1));
    EXPECT_EQ(20, own->getParam(1)) << "the cue's own effect object is never edited";
    EXPECT_EQ(30, a->getEffect()->getParam(2));

    desk->stack.undo();
    EXPECT_EQ(20, a->getEffect()->getParam(1));
    EXPECT_EQ(20, slider(2)->value()) << "the panel shows the undone value";
    desk->stack.redo();
    EXPECT_EQ(200, slider(2)->value());
}

// A Right key adds a single step (10 to 11) and PageUp adds a page of 10 (11 to 21), each pushed
// as its own command. So one undo takes back only the page step, leaving 11.
TEST_F(EffectPanelTest, KeyAndWheelStepsAreEachAnUndoableChange) {
    QSlider* first = slider(1);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Right);
    QTest::keyClick(first, Qt::Key_PageUp);
    EXPECT_EQ(2, desk->pushed);
    EXPECT_EQ(21, first->value());
    EXPECT_EQ(21, a->getEffect()->getParam(0)) << "1 then a page of 10";
    desk->stack.undo();
    EXPECT_EQ(11, a->getEffect()->getParam(0));
    EXPECT_EQ(11, first->value()) << "what is shown is what the cue has";
}

// Blur was registered with two parameters, so with b selected only sliders 1 and 2 may move, and
// the others show 0.
TEST_F(EffectPanelTest, SlidersTheEffectDoesNotHaveCannotMove) {
    auto blur = std::make_shared<VisualEffect>("Blur", 2);
    b->setEffect(blur);
    selectCues({b->getId()});
    EXPECT_TRUE(slider(2)->isEnabled());
    EXPECT_FALSE(slider(3)->isEnabled());
    EXPECT_FALSE(slider(4)->isEnabled());
    EXPECT_EQ(0, slider(3)->value());
}

// Index 0 stands for no effect, then the listed names in load order: Blur is 1 and Kaleidoscope is
// 2. Two steps up go from Kaleidoscope to Blur to no effect. Two undos must bring back the cue's
// earlier effect with its edited parameter 30, not a fresh Kaleidoscope.
TEST_F(EffectPanelTest, TheSelectorChoosesTheCuesEffect) {
    EffectListWidget* selector = panel->getEffectList();
    EXPECT_EQ(2, selector->getCurrentIndex()) << "the cue's effect is shown";
    selector->getUpButton()->click();
    ASSERT_TRUE(a->getEffect());
    EXPECT_EQ("Blur", a->getEffect()->getName());
    EXPECT_NE(application->getEffect(0), a->getEffect().get()) << "a copy of the listed effect";
    EXPECT_EQ(1, selector->getCurrentIndex());
    selector->getUpButton()->click();
    EXPECT_FALSE(a->getEffect()) << "no effect";
    EXPECT_EQ(0, selector->getCurrentIndex());
    desk->stack.undo();
    desk->stack.undo();
    EXPECT_EQ("Kaleidoscope", a->getEffect()->getName());
    EXPECT_EQ(30, a->getEffect()->getParam(2));
    EXPECT_EQ(2, selector->getCurrentIndex());
}

// The page step takes a's parameter 0 from 10 to 20 while a is selected. Undoing it after b is
// selected must restore 10 on a, leave b without an effect, and post a SelectedCuesChanged naming
// a alone.
TEST_F(EffectPanelTest, UndoReachesTheEditedCueAndSelectsIt) {
    slider(1)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    selectCues({b->getId()});
    desk->stack.undo();
    EXPECT_EQ(10, a->getEffect()->getParam(0));
    EXPECT_FALSE(b->getEffect());
    auto selected = recorder->last<GenericListEvent<long long>>(SelectedCuesChanged);
    ASSERT_TRUE(selected);
    EXPECT_EQ(std::vector<long long>{a->getId()}, selected->getList());
}

// With two cues selected the sliders and arrows are disabled, so a page step and a down click push
// no command. Clearing the selection disables the sliders again and shows 0.
TEST_F(EffectPanelTest, SeveralCuesOrNoneEmptyThePanel) {
    selectCues({a->getId(), b->getId()});
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(slider(i)->isEnabled()) << i;
    EXPECT_FALSE(panel->getEffectList()->getUpButton()->isEnabled());
    slider(1)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    panel->getEffectList()->getDownButton()->click();
    EXPECT_EQ(0, desk->pushed);
    selectCues({a->getId()});
    EXPECT_TRUE(slider(1)->isEnabled());
    post(CueSelectionCleared);
    EXPECT_FALSE(slider(1)->isEnabled());
    EXPECT_EQ(0, slider(1)->value());
}

}  // namespace
