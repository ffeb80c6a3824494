/*
 * Checks the performance page built by PageWorld, driving it through its widgets and through
 * events posted on the bus, and reading what it shows and what the recorder caught. The helpers
 * collect the page's component overlays, the crossfader posts and the deck A cells, and switch
 * learning modes by posting SetControlMappingMode. Events that stand for other threads are posted
 * from a joined std::thread and then the loop is settled, so each check runs after the page has
 * handled the event on the GUI thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "PageWorld.h"
#include "common/ControlMappingOverlay.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "common/QTabWidgetWithBar.h"
#include "common/TabControlMappingOverlay.h"
#include "deck/BankControlMapping.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/Message.h"
#include "preview/VideoControls.h"

namespace {

// Returns -1 for a null event so a failed cast reads as a wrong value instead of a crash.
int valueOf(const std::shared_ptr<GenericEvent<int>>& event) { return event ? event->getData() : -1; }

class PerformancePageTest : public PageWorld {
protected:
    void SetUp() override {
        PageWorld::SetUp();
        // The page is built afresh for each test; buildPage also clears the recorder.
        buildPage();
    }
    std::vector<ControlMappingOverlay*> pageOverlays() {
        std::vector<ControlMappingOverlay*> found;
        // Walks every component id from CMC_NONE to CMC_DECK_B_ACTIVATE and keeps the ones the
        // page has an overlay for.
        for (int component = CMC_NONE; component <= CMC_DECK_B_ACTIVATE; ++component)
            if (auto* overlay = page->getOverlay(static_cast<ControlMappableComponent>(component))) found.push_back(overlay);
        return found;
    }
    std::vector<int> crossfaderPosts() {
        std::vector<int> values;
        for (const auto& event : recorder->of(CrossfaderChanged))
            values.push_back(std::dynamic_pointer_cast<GenericEvent<int>>(event)->getData());
        return values;
    }
    void learningMode(ControlMappingMode mode) {
        // Settled after posting so every overlay has the new mode before the test reads it.
        post(new GenericEvent<ControlMappingMode>(SetControlMappingMode, mode));
        settle();
    }
    PFSequenceWidget* cellOfA(int bank, int cell) { return ui().pfDeckABanks->getCell(bank, cell); }
};

TEST_F(PerformancePageTest, StartsWithTheBankBarsHiddenAndEveryOverlayIdle) {
    ASSERT_TRUE(page->isBound());
    ASSERT_TRUE(panel->isBound());
    EXPECT_TRUE(ui().pfDeckABankMapping->isHidden());
    EXPECT_TRUE(ui().pfDeckBBankMapping->isHidden());
    EXPECT_FALSE(ui().pfDeckALetterButton->isEnabled());
    EXPECT_FALSE(ui().pfDeckBLetterButton->isEnabled());
    EXPECT_TRUE(ui().pfDeckAPlayModesFrame->styleSheet().contains("rgba(70, 70, 70, 220)"));
    EXPECT_TRUE(ui().pfDeckAPreviewCtrl->getLoopButton()->isChecked());
    EXPECT_TRUE(ui().pfDeckBPreviewCtrl->getLoopButton()->isChecked());
    auto overlays = pageOverlays();
    // Components without a page overlay, such as CMC_CELL and deck A's tabs, are skipped by
    // pageOverlays, so they are not in this count.
    EXPECT_EQ(overlays.size(), 48u) << "components 2 to 51 but the two bank tabs";
    for (ControlMappingOverlay* overlay : overlays) {
        EXPECT_EQ(overlay->getControlMappingMode(), CONTROL_MAPPING_MODE_NONE);
        EXPECT_FALSE(overlay->isSelectedTarget());
    }
    EXPECT_FALSE(page->getOverlay(CMC_CELL));
    EXPECT_FALSE(page->getOverlay(CMC_DECK_A_TABS));
    EXPECT_EQ(page->getOverlay(CMC_CROSSFADER)->parentWidget(), ui().pfDeckBalanceSlider);
    // The deck B set overlay sits on the bank bar's slider, not on the page itself.
    EXPECT_EQ(page->getOverlay(CMC_DECK_B_SET)->parentWidget(), ui().pfDeckBBankMapping->getBankSlider());
}

TEST_F(PerformancePageTest, TheCrossfaderAndTheFullDeckButtons) {
    QTest::mouseClick(ui().pfDeckBalanceLeftArrowButton, Qt::LeftButton);
    // Moving to deck A when the slider is already there posts nothing.
    EXPECT_TRUE(crossfaderPosts().empty()) << "already at deck A";
    ui().pfDeckBalanceSlider->setValue(100);
    QTest::mouseClick(ui().pfDeckBalanceFrameLabelLeft, Qt::LeftButton);
    QTest::mouseClick(ui().pfDeckBalanceRightArrowButton, Qt::LeftButton);
    // One post from setting the slider to 100, then 0 from the left label and 255 from the right
    // arrow, in that order.
    EXPECT_EQ(crossfaderPosts(), (std::vector<int>{100, 0, 255}));
    EXPECT_EQ(ui().pfDeckBalanceSlider->value(), 255);
}

TEST_F(PerformancePageTest, TheTempoShownComesFromTheEngineAndIsNotSentBack) {
    // The tempo arrives from another thread, as detection would send it, so it must be queued to
    // the GUI before the checks.
    std::thread detection([this] { post(new GenericEvent<int>(BeatsPerMinuteChanged, 300)); });
    detection.join();
    settle();
    EXPECT_EQ(ui().pfBpmValue->value(), 300);
    // The box shows 300 while the slider is left at 260.
    EXPECT_EQ(ui().pfBpmHSlider->value(), 260);
    // A tempo coming from the engine is shown but not posted back as a setting; only the strobe
    // speed follows it.
    EXPECT_EQ(recorder->count(SetBeatsPerMinute), 0);
    EXPECT_EQ(recorder->count(SetStrobeSpeed), 1) << "the strobe follows the tempo";

    QTest::mouseClick(ui().pfBeatDetectButton, Qt::LeftButton);
    EXPECT_EQ(recorder->count(BeatDetectionOn), 1);
    ui().pfBpmHSlider->setValue(130);
    ui().pfBpmHSlider->setValue(131);
    auto tempos = recorder->of(SetBeatsPerMinute);
    // Each slider value posts its own SetBeatsPerMinute, so two steps give two posts.
    ASSERT_EQ(tempos.size(), 2u) << "every step of the slider";
    EXPECT_EQ(valueOf(std::dynamic_pointer_cast<GenericEvent<int>>(tempos.back())), 131);
    // Moving the slider unchecks detection without the page posting BeatDetectionOff.
    EXPECT_FALSE(ui().pfBeatDetectButton->isChecked());
    EXPECT_EQ(recorder->count(BeatDetectionOff), 0) << "the controller leaves detection by itself";

    QTest::mouseClick(ui().pfBeatDetectButton, Qt::LeftButton);
    QTest::mouseClick(ui().pfTapBeatButton, Qt::LeftButton);
    EXPECT_EQ(recorder->count(BpmTap), 1);
    // A tap also leaves detection unchecked, after detection was switched on again above.
    EXPECT_FALSE(ui().pfBeatDetectButton->isChecked());
}

TEST_F(PerformancePageTest, PlayModesAndDeckActivation) {
    QTest::mouseClick(ui().pfDeckBSequentialButton, Qt::LeftButton);
    auto mode = recorder->last<GenericEvent<DeckPlayMode>>(SetDeckPlayMode);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->getComponentId(), DECK_B);
    // The sequential button posts mode value 1 for deck B only.
    EXPECT_EQ(mode->getData(), static_cast<DeckPlayMode>(1));

    post(new GenericIdEvent<bool>(SetSharedMapping, 0, true));
    settle();
    // The letter buttons stay disabled until shared mapping is turned on.
    EXPECT_TRUE(ui().pfDeckALetterButton->isEnabled());
    EXPECT_TRUE(ui().pfDeckAPlayModesFrame->styleSheet().contains("rgba(0, 192, 255, 180)")) << "deck A is active, blue";
    QTest::mouseClick(ui().pfDeckBLetterButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(ui().pfDeckBPlayModesFrame->styleSheet().contains("rgba(109, 225, 2, 180)")) << "deck B is active, green";
    // Activating deck B puts deck A's frame back to the idle style.
    EXPECT_TRUE(ui().pfDeckAPlayModesFrame->styleSheet().contains("rgba(70, 70, 70, 220)"));
    post(new GenericIdEvent<bool>(SetSharedMapping, 0, false));
    settle();
    EXPECT_FALSE(ui().pfDeckBLetterButton->isEnabled());
    EXPECT_TRUE(ui().pfDeckBPlayModesFrame->styleSheet().contains("rgba(70, 70, 70, 220)"));
}

TEST_F(PerformancePageTest, LearningModesReachEveryOverlayAndShowTheBankBars) {
    learningMode(CONTROL_MAPPING_MODE_MIDI);
    for (ControlMappingOverlay* overlay : pageOverlays()) EXPECT_EQ(overlay->getControlMappingMode(), CONTROL_MAPPING_MODE_MIDI);
    // Besides the page's own overlays, the bank bars' overlays and the cells' overlays receive the
    // mode too.
    EXPECT_EQ(ui().pfDeckBBankMapping->getBankOverlay(15)->getControlMappingMode(), CONTROL_MAPPING_MODE_MIDI);
    EXPECT_EQ(cellOfA(16, 36)->getOverlay()->getControlMappingMode(), CONTROL_MAPPING_MODE_MIDI);
    // Any learning mode shows the bank bars, and mode NONE hides them again.
    EXPECT_FALSE(ui().pfDeckABankMapping->isHidden());
    learningMode(CONTROL_MAPPING_MODE_NONE);
    EXPECT_TRUE(ui().pfDeckABankMapping->isHidden());
}

TEST_F(PerformancePageTest, PickingALearningTarget) {
    learningMode(CONTROL_MAPPING_MODE_KEYBOARD);
    QTest::mouseClick(page->getOverlay(CMC_FREEZE), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page->getOverlay(CMC_FREEZE)->isSelectedTarget());
    // Clicking an overlay in learning mode marks it as the target and gives it focus.
    EXPECT_TRUE(page->getOverlay(CMC_FREEZE)->hasFocus());
    int marked = 0;
    for (ControlMappingOverlay* overlay : pageOverlays()) marked += overlay->isSelectedTarget() ? 1 : 0;
    // Exactly one overlay on the page is marked after the click.
    EXPECT_EQ(marked, 1);

    QTest::mouseClick(ui().pfDeckBBankMapping->getBankOverlay(3), Qt::LeftButton);
    settle();
    EXPECT_TRUE(ui().pfDeckBBankMapping->getBankOverlay(3)->isSelectedTarget());
    EXPECT_FALSE(page->getOverlay(CMC_FREEZE)->isSelectedTarget()) << "a bank target unmarks the page's overlays";
    // A bank target is marked only on its own deck's bar; no other bank overlay on either bar is
    // marked.
    for (int bank = 0; bank < 16; ++bank) {
        EXPECT_FALSE(ui().pfDeckABankMapping->getBankOverlay(bank)->isSelectedTarget());
        EXPECT_EQ(ui().pfDeckBBankMapping->getBankOverlay(bank)->isSelectedTarget(), bank == 3) << "bank " << bank;
    }
    post(new GenericEvent<ControlMappableComponent>(SelectControlMappableComponent, CMC_CELL));
    // Posting ClearMappingOverlays after the selection unmarks the bank target.
    post(ClearMappingOverlays);
    settle();
    EXPECT_FALSE(ui().pfDeckBBankMapping->getBankOverlay(3)->isSelectedTarget());
}

TEST_F(PerformancePageTest, LearningAKeyForACellAndForAComponent) {
    learningMode(CONTROL_MAPPING_MODE_KEYBOARD);
    QTest::mouseClick(cellOfA(1, 1), Qt::LeftButton);
    // Posted as a key press on the bus rather than typed, with modifier 0.
    post(new GenericPairEvent<int, int>(KeyPressed, Qt::Key_K, 0));
    settle();
    // Cell 1 of banks 1 and 9 both show the key, and the model records it at cell mapping 0.
    for (int bank : {1, 9})
        EXPECT_EQ(cellOfA(bank, 1)->getOverlay()->findChild<QLabel*>("mappedKey")->text().toStdString(), "K")
            << "bank " << bank;
    EXPECT_EQ(application->getDeckA().getDeckCellControlMappings()->getControlMapping(0).getMappingKey().getKey(),
              Qt::Key_K);

    // The same key for a component is taken.
    QTest::mouseClick(page->getOverlay(CMC_BLACKOUT), Qt::LeftButton);
    settle();
    // Cleared so the last ShowFeedbackMessage found below can only come from this press.
    recorder->clear();
    post(new GenericPairEvent<int, int>(KeyPressed, Qt::Key_K, 0));
    settle();
    auto feedback = recorder->last<GenericEvent<FeedbackMessage>>(ShowFeedbackMessage);
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->getData(), FEEDBACK_MESSAGE_KEY_TAKEN);
    // Learning is not over after a refusal, so the next free key is taken for blackout.
    post(new GenericPairEvent<int, int>(KeyPressed, Qt::Key_L, 0));
    settle();
    EXPECT_EQ(page->getOverlay(CMC_BLACKOUT)->findChild<QLabel*>("mappedKey")->text().toStdString(), "L");
    EXPECT_EQ(ui().pfBlackOutButton->grab().toImage().pixelColor(1, 1), QColor(255, 153, 0))
        << "the target's orange frame";
}

TEST_F(PerformancePageTest, BankAssignmentsShowOnTheBankBars) {
    auto banks = std::make_shared<DeckCellControlMappingEvent>(BankControlMappings, DECK_B);
    banks->addDeckCellControlMapping(0, ControlMapping(MappingKey(Qt::Key_1, 0)));
    banks->addDeckCellControlMapping(15, ControlMapping(MappingDmx(40, 0, 0)));
    ui().pfDeckBBankMapping->getBankOverlay(5)->setKeyMapping(MappingKey(Qt::Key_6, 0));
    // Posted on the bus after overlay 5 was given a key directly, so the event's handling decides
    // what overlay 5 shows afterwards.
    post(banks);
    settle();
    EXPECT_EQ(ui().pfDeckBBankMapping->getBankOverlay(0)->findChild<QLabel*>("mappedKey")->text().toStdString(), "1");
    EXPECT_EQ(ui().pfDeckBBankMapping->getBankOverlay(15)->findChild<QLabel*>("mappedDmx")->text().toStdString(), "40");
    // Overlay 5 had no entry in the event, so its earlier key is wiped instead of kept.
    EXPECT_TRUE(ui().pfDeckBBankMapping->getBankOverlay(5)->findChild<QLabel*>("mappedKey")->text().isEmpty())
        << "banks without an entry are cleared";
}

TEST_F(PerformancePageTest, AKeyHeldWithShiftOnABankBarIsPostedAsTheKey) {
    // Read before the first Shift-ed key builds the keyboard map; XKB keycode 10 is the "1" key.
    qputenv("XKB_DEFAULT_LAYOUT", "us");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x21, 1, "!");
    // Sent straight to deck B's bank bar, without going through the window's key handling.
    QApplication::sendEvent(ui().pfDeckBBankMapping, &press);
    auto key = recorder->last<GenericPairEvent<int, int>>(KeyPressed);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->getFirst(), Qt::Key_1) << "the same key as the release the main window posts";
    EXPECT_EQ(key->getSecond(), static_cast<int>(Qt::ShiftModifier));
}

TEST_F(PerformancePageTest, BankChangesSwitchTheTabsUnlessTheBarsAreShown) {
    post(new GenericPairEvent<int, int>(BankChange, 1, 5));
    settle();
    // A BankChange whose first value is 1 switches deck B's tabs to the second value.
    EXPECT_EQ(ui().pfDeckBBanks->getTabWidget()->currentIndex(), 5);
    post(new GenericPairEvent<int, int>(BankChange, 7, 2));
    settle();
    learningMode(CONTROL_MAPPING_MODE_DMX);
    post(new GenericPairEvent<int, int>(BankChange, 1, 9));
    settle();
    // Still 5 after both later events: the one whose first value is 7 did not switch deck B, and
    // the one sent while the bars were shown in DMX mode did not either.
    EXPECT_EQ(ui().pfDeckBBanks->getTabWidget()->currentIndex(), 5);
}

TEST_F(PerformancePageTest, MappedInputsWorkTheControlsFromAnyThread) {
    // The three control events come from a worker thread, as mapped hardware inputs would, and
    // take effect only after the loop is settled.
    std::thread hardware([this] {
        post(new ControlEvent(ToggleControlTriggered, CMC_FULL_DECK_B, 1, false));
        post(new ControlEvent(SetValueControlTriggered, CMC_BPM, 127, false));
        post(new ControlEvent(ToggleControlTriggered, CMC_CELL, 1, false));
    });
    hardware.join();
    settle();
    EXPECT_EQ(ui().pfDeckBalanceSlider->value(), 255);
    // Full deck B moves the slider to 255 and posts the crossfader change once.
    EXPECT_EQ(crossfaderPosts(), (std::vector<int>{255}));
    // A BPM control value of 127 leaves the tempo slider at 130.
    EXPECT_EQ(ui().pfBpmHSlider->value(), 130);
    // A next-bank key steps deck A's tabs through the bar's overlay.
    post(new ControlEvent(ToggleControlTriggered, CMC_DECK_A_NEXT, 1, true));
    settle();
    EXPECT_EQ(ui().pfDeckABanks->getTabWidget()->currentIndex(), 1);
}

TEST_F(PerformancePageTest, TheBeatLampBlinksWithTheTempo) {
    post(new GenericEvent<int>(BeatsPerMinuteChanged, 240));
    settle();
    QString first = ui().pfBpmLEDLabel->styleSheet();
    // Waits up to two seconds for the lamp's style to change at least once after a tempo of 240 is
    // set.
    EXPECT_TRUE(waitFor([&] { return ui().pfBpmLEDLabel->styleSheet() != first; }, 2000));
}

}  // namespace
