/*
 * Drives the performance page's effect panel on top of PageWorld's real controller and model.
 * Effects arrive as VisualEffectCopyEvent and fill the three dials and their labels. Engine events
 * set the strobe, freeze and blackout controls without posting anything back. User actions on the
 * panel are checked both as recorded events and as the state the model ends in.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "AnsweringUser.h"
#include "PageWorld.h"
#include "common/ColorPickerWidget.h"
#include "common/QCustomDial.h"
#include "model/Application.h"
#include "model/VisualEffect.h"
#include "model/VisualEffectCopyEvent.h"

namespace {

// The effect panel of the page over the real performance controller, whose
// model holds one effect of two parameters.
class EffectPanelTest : public PageWorld {
protected:
    // The effect is added to the model before buildPage, so the page is built with it present.
    void SetUp() override {
        PageWorld::SetUp();
        auto* effect = new VisualEffect("Posterize", 2);
        effect->setParamName(0, "Levels");
        effect->setParamName(1, "Mix");
        effect->setParam(0, 40);
        effect->setParam(1, 90);
        application->getEffects().emplace_back(effect);
        buildPage();
    }
    // settle lets the posted event reach the panel before the test looks at it.
    void showEffect(const VisualEffect& effect) {
        post(std::make_shared<VisualEffectCopyEvent>(PerformanceEffectChanged, effect));
        settle();
    }
    // Parameter i gets the value 10 × (i + 1) and the name "P" followed by i + 1.
    static VisualEffect effectOf(int count, bool enabled) {
        VisualEffect effect("Test", count);
        for (int i = 0; i < count; ++i) {
            effect.setParam(i, 10 * (i + 1));
            effect.setParamName(i, "P" + std::to_string(i + 1));
        }
        effect.setEnabled(enabled);
        return effect;
    }
    // Drags a dial up by some pixels and lets it go.
    static void turn(QCustomDial* dial, int pixels) {
        // One move event is sent per pixel, straight to the dial, so each pixel of the drag can
        // change the value before the release at the end point.
        QPoint centre = dial->rect().center();
        QTest::mousePress(dial, Qt::LeftButton, Qt::NoModifier, centre);
        for (int step = 1; step <= pixels; ++step) {
            QMouseEvent move(QEvent::MouseMove, QPointF(centre.x(), centre.y() - step), dial->mapToGlobal(QPointF(centre.x(), centre.y() - step)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(dial, &move);
        }
        QTest::mouseRelease(dial, Qt::LeftButton, Qt::NoModifier, centre - QPoint(0, pixels));
    }

    AnsweringUser user;
};

// A two-parameter effect enables the first two dials and fills them. The third dial is disabled,
// reset to 0 and left without a label, and nothing is posted back. Four parameters, or a disabled
// effect, disable the dials and clear their labels.
TEST_F(EffectPanelTest, TheEffectShowsOneDialPerParameterWithoutPostingBack) {
    showEffect(effectOf(2, true));
    EXPECT_TRUE(ui().pfCurveDial->isEnabled());
    EXPECT_TRUE(ui().pfLevelDial->isEnabled());
    EXPECT_FALSE(ui().pfModeDial->isEnabled());
    EXPECT_EQ(ui().pfCurveDial->value(), 10.0f);
    EXPECT_EQ(ui().pfLevelDial->value(), 20.0f);
    EXPECT_EQ(ui().pfModeDial->value(), 0.0f);
    EXPECT_EQ(ui().pfCurveLabel->text().toStdString(), "P1");
    EXPECT_EQ(ui().pfModeLabel->text().toStdString(), "");
    EXPECT_EQ(recorder->count(SetEffectParameter), 0);
    struct Case {
        const char* name;
        VisualEffect effect;
    } none[] = {{"four parameters", effectOf(4, true)}, {"disabled", effectOf(2, false)}};
    for (const Case& c : none) {
        showEffect(c.effect);
        EXPECT_FALSE(ui().pfCurveDial->isEnabled()) << c.name;
        EXPECT_FALSE(ui().pfLevelDial->isEnabled()) << c.name;
        EXPECT_TRUE(ui().pfCurveLabel->text().isEmpty()) << c.name;
    }
}

// A turn posts SetEffectParameter for parameter 0 at every step, ending at the dial's value, and
// one EffectEditingDone at the release.
TEST_F(EffectPanelTest, TurningADialPostsEachValueAndOneEditingDone) {
    showEffect(effectOf(1, true));
    turn(ui().pfCurveDial, 5);
    auto values = recorder->of(SetEffectParameter);
    ASSERT_GE(values.size(), 2u) << "every step of the turn";
    auto last = std::dynamic_pointer_cast<GenericIdEvent<int>>(values.back());
    EXPECT_EQ(last->getId(), 0);
    EXPECT_EQ(last->getData(), static_cast<int>(ui().pfCurveDial->value()));
    EXPECT_EQ(recorder->count(EffectEditingDone), 1);
    EXPECT_EQ(ui().pfCurveDial->maximum(), 255.0f);
}

// StrobeValues, FreezeBlackoutState (freeze, then blackout) and StrobeSpeedText update the
// controls without posting any setter. The speed text is posted from a second thread, joined
// before settle delivers it.
TEST_F(EffectPanelTest, EngineValuesAreShownWithTheControlsQuiet) {
    VisualEffect strobe("Stroboscope", 3);
    strobe.setEnabled(true);
    strobe.setParam(0, 52);
    strobe.setParam(1, 17);
    post(std::make_shared<VisualEffectCopyEvent>(StrobeValues, strobe));
    post(new GenericPairEvent<bool, bool>(FreezeBlackoutState, true, false));
    std::thread detection([this] { post(new GenericEvent<int>(StrobeSpeedText, 8)); });
    detection.join();
    settle();
    EXPECT_TRUE(ui().pfStrobeButton->isChecked());
    EXPECT_EQ(ui().pfStrobeHSlider->value(), 52);
    EXPECT_EQ(panel->getStrobeColor(), 17);
    EXPECT_TRUE(ui().pfFreezeButton->isChecked());
    EXPECT_FALSE(ui().pfBlackOutButton->isChecked());
    EXPECT_EQ(ui().pfStrobeLineEdit->text().toStdString(), "8");
    for (Signal signal : {SetStrobeSpeed, SetStrobeEnabled, SetFreeze, SetBlackout})
        EXPECT_EQ(recorder->count(signal), 0) << "signal " << signal;
}

// The colour dialog opens on the current strobe colour, and its result code becomes the posted
// colour. The second opening starts at 40, the colour just chosen, and a result of −1 posts
// nothing.
TEST_F(EffectPanelTest, TheStrobeColourDialogStartsFromTheCurrentColour) {
    VisualEffect strobe("Stroboscope", 3);
    strobe.setParam(1, 17);
    post(std::make_shared<VisualEffectCopyEvent>(StrobeValues, strobe));
    settle();
    user.onDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->findChild<ColorPickerWidget*>()->getSelected(), 17);
        dialog->done(40);
        return 40;
    });
    QTest::mouseClick(ui().pfStrobeColorPickerButton, Qt::LeftButton);
    auto colour = recorder->last<GenericEvent<int>>(SetStrobeColor);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->getData(), 40);
    recorder->clear();
    user.onDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->findChild<ColorPickerWidget*>()->getSelected(), 40);
        return -1;
    });
    QTest::mouseClick(ui().pfStrobeColorPickerButton, Qt::LeftButton);
    EXPECT_EQ(recorder->count(SetStrobeColor), 0) << "a cancel posts nothing";
}

// Entering a control posts its help text; leaving it posts an empty text.
TEST_F(EffectPanelTest, HoveringAControlShowsItsHelp) {
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(ui().pfStrobeHSlider, &enter);
    auto help = recorder->last<GenericEvent<std::string>>(ShowHelpText);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->getData(), "Change stroboscope effect speed.");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ui().pfStrobeHSlider, &leave);
    EXPECT_EQ(recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData(), "");
}

// Clicks, slider moves and dial turns reach the real controller and change the model. Selecting
// effect 0 makes Posterize current, so the level dial sets its parameter 1, and the engine's
// answer names the level label "Mix".
TEST_F(EffectPanelTest, ThePanelsChoicesReachThePerformanceEngine) {
    QTest::mouseClick(ui().pfFreezeButton, Qt::LeftButton);
    QTest::mouseClick(ui().pfBlackOutButton, Qt::LeftButton);
    QTest::mouseClick(ui().pfStrobeButton, Qt::LeftButton);
    ui().pfStrobeHSlider->setValue(77);
    post(new GenericEvent<int>(PerformanceEffectSelected, 0));
    settle();
    QTest::mouseClick(ui().pfEffectsActive, Qt::LeftButton);
    turn(ui().pfLevelDial, 3);
    settle();
    EXPECT_TRUE(application->getFreeze());
    EXPECT_TRUE(application->getBlackout());
    EXPECT_TRUE(application->getPerformanceStrobe()->isEnabled());
    EXPECT_EQ(application->getPerformanceStrobe()->getParam(0), 77);
    EXPECT_TRUE(application->getGlobalEffectEnabled());
    EXPECT_EQ(application->getPerformanceSelectedEffect()->getName(), "Posterize");
    EXPECT_EQ(application->getPerformanceSelectedEffect()->getParam(1), static_cast<int>(ui().pfLevelDial->value()));
    EXPECT_EQ(ui().pfLevelLabel->text().toStdString(), "Mix") << "the engine's answer names the dials";
    // The crossfader reaches the output mix.
    ui().pfDeckBalanceSlider->setValue(200);
    EXPECT_EQ(recorder->last<GenericEvent<int>>(CrossfaderChanged)->getData(), 200);
}

}  // namespace
