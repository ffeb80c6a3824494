/*
 * Exercises the overlays that cover performance-page controls while control mappings are learned.
 * Button, dial, slider and tab overlays are driven directly through setControlMappingMode,
 * triggerControl, setControlValue, switchBlinker and setSelected. Each test then checks the labels
 * the overlay shows, the tint it paints over the grey control and the Qt signals and bus events it
 * emits. The base fixture puts one Freeze button under a button overlay. Derived fixtures add a
 * sixteen-tab widget with next, previous and set overlays, or a real PerformanceController plus a
 * ModeForwarder so that posted mode changes reach two overlays. Context menus and dialogs are
 * answered by AnsweringUser.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "AnsweringUser.h"
#include "InterfaceWorld.h"
#include "common/ButtonControlMappingOverlay.h"
#include "common/DialControlMappingOverlay.h"
#include "common/QCustomDial.h"
#include "common/SliderControlMappingOverlay.h"
#include "common/TabControlMappingOverlay.h"
#include "controllers/PerformanceController.h"
#include "dialog/MidiMappingDialog.h"
#include "model/Message.h"

namespace {

// Compared exactly against a grabbed pixel, so the frame of a marked overlay must be painted fully
// opaque in this colour.
const QColor kOrange(255, 153, 0);

// Hands every control-mapping mode change to the overlays, as the page does.
class ModeForwarder : public EventListener {
public:
    // The array is static so the returned pointer stays valid after the call;
    // subscribedSignalsCount must match its single entry.
    Signal* getSubscribedSignals() override {
        static Signal list[] = {ControlMappingModeChanged};
        subscribedSignalsCount = 1;
        return list;
    }
    // Events without a ControlMappingMode payload fail the cast and are ignored.
    void receiveEvent(std::shared_ptr<Event> event) override {
        if (auto mode = std::dynamic_pointer_cast<GenericEvent<ControlMappingMode>>(event))
            for (ControlMappingOverlay* overlay : overlays) overlay->setControlMappingMode(mode->getData());
    }
    // Not owned: the overlays belong to the host widget tree and are filled in by OverlayMenuTest.
    std::vector<ControlMappingOverlay*> overlays;
};

// Base fixture: a 400x200 host holding one Freeze button covered by a button overlay for
// CMC_FREEZE, shown before each test.
class ControlMappingOverlayTest : public InterfaceWorld {
protected:
    // The button's 100x60 geometry puts pixel (50, 30) at its centre. processEvents after show
    // lets the widgets lay out and paint before any grab.
    void SetUp() override {
        InterfaceWorld::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 200);
        button = new QPushButton("Freeze", host.get());
        button->setGeometry(10, 10, 100, 60);
        overlay = new ButtonControlMappingOverlay(CMC_FREEZE, button);
        host->show();
        QCoreApplication::processEvents();
    }
    // Resetting the host first destroys every widget and overlay the tests parented to it, before
    // the world itself is torn down.
    void TearDown() override {
        host.reset();
        InterfaceWorld::TearDown();
    }

    // The colour of a point of the covered control, overlay included.
    QColor pixel(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }
    // Which tint half covers a grey control: the channel that leads by far.
    static const char* tintOf(const QColor& seen) {
        // A channel must lead the others by more than 80 to count. For example, (200, 120, 60)
        // gives r − b = 140 and r ≥ g, so "keyboard"; a plain grey such as (90, 90, 90) gives
        // "none".
        const int r = seen.red(), g = seen.green(), b = seen.blue();
        if (r - b > 80 && r >= g) return "keyboard";
        if (b - r > 80 && b >= g) return "MIDI";
        if (g - r > 80 && g - b > 80) return "DMX";
        return "none";
    }
    // Looks the label up by object name among the overlay's children: mappedKey, mappedMidi or
    // mappedDmx.
    QLabel* label(const char* name) { return overlay->findChild<QLabel*>(name); }

    std::unique_ptr<QWidget> host;
    QPushButton* button = nullptr;
    ButtonControlMappingOverlay* overlay = nullptr;
    // Answers context menus and modal dialogs as scripted by chooseMenuEntry and onDialog.
    AnsweringUser user;
};

// All three mappings are set first, so each row depends only on the mode. The keyboard, MIDI and
// DMX modes each show only their own label and tint. NONE and OSC show neither a label nor a tint.
TEST_F(ControlMappingOverlayTest, EachModeShowsItsLabelAndTint) {
    overlay->setKeyMapping(MappingKey(Qt::Key_F1, 0));
    overlay->setMidiMapping(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 60, 0));
    overlay->setDmxMapping(MappingDmx(7, 0, 0));
    struct Case {
        ControlMappingMode mode;
        bool key, midi, dmx;
        const char* tint;
    } cases[] = {
        {CONTROL_MAPPING_MODE_NONE, false, false, false, "none"},
        {CONTROL_MAPPING_MODE_KEYBOARD, true, false, false, "keyboard"},
        {CONTROL_MAPPING_MODE_MIDI, false, true, false, "MIDI"},
        {CONTROL_MAPPING_MODE_DMX, false, false, true, "DMX"},
        {CONTROL_MAPPING_MODE_OSC, false, false, false, "none"},
    };
    // The same overlay goes through every mode in turn, so each row also proves that the previous
    // mode's label and tint are gone again.
    for (const Case& c : cases) {
        overlay->setControlMappingMode(c.mode);
        EXPECT_EQ(label("mappedKey")->isVisible(), c.key) << "mode " << c.mode;
        EXPECT_EQ(label("mappedMidi")->isVisible(), c.midi) << "mode " << c.mode;
        EXPECT_EQ(label("mappedDmx")->isVisible(), c.dmx) << "mode " << c.mode;
        EXPECT_STREQ(tintOf(pixel(button, 50, 30)), c.tint) << "mode " << c.mode;
    }
    // The texts do not depend on the mode: F1, MIDI note 60 shown as C3, and DMX channel 7.
    EXPECT_EQ(label("mappedKey")->text().toStdString(), "F1");
    EXPECT_EQ(label("mappedMidi")->text().toStdString(), "C3");
    EXPECT_EQ(label("mappedDmx")->text().toStdString(), "7");
    // The key label sits in the bottom-left corner, the DMX label in the top-right one.
    EXPECT_EQ(label("mappedKey")->geometry().bottomLeft(), QPoint(0, overlay->height() - 1));
    EXPECT_EQ(label("mappedDmx")->geometry().topRight(), QPoint(overlay->width() - 1, 0));
}

// In keyboard learning a left click on the overlay emits selected(component, mode) and keeps the
// press from the button. It also marks the overlay, starts it blinking, paints the orange frame
// and posts a request to hide the feedback message.
TEST_F(ControlMappingOverlayTest, ALeftClickWhileLearningMarksBlinksAndConsumesThePress) {
    QSignalSpy selected(overlay, &ControlMappingOverlay::selected);
    QSignalSpy pressed(button, &QPushButton::pressed);
    overlay->setControlMappingMode(CONTROL_MAPPING_MODE_KEYBOARD);
    QTest::mouseClick(overlay, Qt::LeftButton);
    // Asserted so that the argument lookups below never index an empty spy.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<ControlMappableComponent>(), CMC_FREEZE);
    EXPECT_EQ(selected.at(0).at(1).value<ControlMappingMode>(), CONTROL_MAPPING_MODE_KEYBOARD);
    EXPECT_EQ(pressed.count(), 0) << "the button under a learning overlay is not pressed";
    EXPECT_TRUE(overlay->isSelectedTarget());
    EXPECT_TRUE(overlay->isBlinking());
    EXPECT_EQ(pixel(button, 1, 1), kOrange) << "the marked overlay has an opaque frame";
    // Only the most recent ShowFeedbackMessage event matters here.
    auto hide = recorder->last<GenericEvent<FeedbackMessage>>(ShowFeedbackMessage);
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->getData(), FEEDBACK_MESSAGE_HIDE);

    // Unmapped: an underlined gap blinks where the key will show.
    overlay->switchBlinker();
    EXPECT_EQ(label("mappedKey")->text().toStdString(), "  ");
    EXPECT_TRUE(label("mappedKey")->font().underline());
    overlay->switchBlinker();
    EXPECT_EQ(label("mappedKey")->text().toStdString(), "");
    // A third switch brings the gap back, so unmarking is checked from the visible, underlined
    // phase.
    overlay->switchBlinker();
    // Unmarking stops the blinking and hides the gap.
    overlay->setSelected(false);
    EXPECT_FALSE(overlay->isBlinking());
    EXPECT_FALSE(label("mappedKey")->isVisible());
    EXPECT_FALSE(label("mappedKey")->font().underline());
}

// In mode NONE the click reaches the button, yet selected is still emitted, carrying NONE, and no
// blinking starts.
TEST_F(ControlMappingOverlayTest, OutsideLearningAClickReachesTheControlAndNothingBlinks) {
    QSignalSpy selected(overlay, &ControlMappingOverlay::selected);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(overlay, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(1).value<ControlMappingMode>(), CONTROL_MAPPING_MODE_NONE);
    EXPECT_FALSE(overlay->isBlinking());

    // OSC shows no label or tint in the first test, but it still swallows the click.
    overlay->setControlMappingMode(CONTROL_MAPPING_MODE_OSC);
    QTest::mouseClick(overlay, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1) << "the OSC mode consumes presses";
}

// With a mapped key, the underline alternates while the overlay blinks, and the label stays
// visible in both phases.
TEST_F(ControlMappingOverlayTest, AMappedKeyBlinksUnderlinedAndASpaceLabelGoesWithTheFocus) {
    overlay->setControlMappingMode(CONTROL_MAPPING_MODE_KEYBOARD);
    overlay->setKeyMapping(MappingKey(Qt::Key_Space, 0));
    overlay->setSelected(true);
    overlay->switchBlinker();
    EXPECT_TRUE(label("mappedKey")->font().underline());
    overlay->switchBlinker();
    EXPECT_FALSE(label("mappedKey")->font().underline());
    EXPECT_TRUE(label("mappedKey")->isVisible());
    // Once unmarked, a label whose text is only the space key is hidden.
    overlay->setSelected(false);
    EXPECT_FALSE(label("mappedKey")->isVisible()) << "a lone blank says nothing";

    // With Control held, the key text gains a modifier sign, so the label stays visible after
    // unmarking.
    overlay->setKeyMapping(MappingKey(Qt::Key_Space, Qt::ControlModifier));
    overlay->setSelected(true);
    overlay->setSelected(false);
    EXPECT_TRUE(label("mappedKey")->isVisible()) << "with a modifier sign the label stays";
}

// triggerControl takes (pressed, latched). Unlatched, the checkable button follows the key:
// checked on press, unchecked on release. Latched, only the press toggles it.
TEST_F(ControlMappingOverlayTest, ButtonsClickOnMappedPressesAndOnValuesCrossingTheMiddle) {
    button->setCheckable(true);
    overlay->triggerControl(true, false);
    EXPECT_TRUE(button->isChecked());
    overlay->triggerControl(false, false);
    EXPECT_FALSE(button->isChecked()) << "without latching the button follows the key";
    overlay->triggerControl(true, true);
    overlay->triggerControl(false, true);
    EXPECT_TRUE(button->isChecked()) << "latched, only the press clicks";
    button->setChecked(false);

    // setControlValue treats 200 and 128 as high and 0 as low. The rows trace the clicks each
    // sequence produces: checkable 0, 200, 0 clicks on the rise and the fall. Checkable 0, 128, 0
    // clicks only on the rise and stays checked. A push button is clicked on each rise to 200 but
    // is never checked.
    struct Case {
        const char* name;
        bool checkable;
        std::vector<int> values;
        std::vector<bool> checked;
        int clicks;
    } cases[] = {
        {"checkable up and down", true, {0, 200, 0}, {false, true, false}, 2},
        {"128 rises but does not fall", true, {0, 128, 0}, {false, true, true}, 1},
        {"push button", false, {0, 200, 0, 200}, {false, false, false, false}, 2},
    };
    // Each row gets a fresh button and overlay, so no high/low state carries over from the
    // previous row.
    for (const Case& c : cases) {
        auto* target = new QPushButton(host.get());
        target->setCheckable(c.checkable);
        auto* cover = new ButtonControlMappingOverlay(CMC_BLACKOUT, target);
        QSignalSpy clicked(target, &QPushButton::clicked);
        for (size_t i = 0; i < c.values.size(); ++i) {
            cover->setControlValue(c.values[i], false);
            EXPECT_EQ(target->isChecked(), c.checked[i]) << c.name << " after value " << c.values[i];
        }
        EXPECT_EQ(clicked.count(), c.clicks) << c.name;
    }
}

// The dial, with a maximum of 255, and the slider, with a range of 0 to 100, take mapped values in
// their own range. 254 already reaches each maximum (dial 255, slider 100), and 127 lands at the
// slider's middle, 50.
TEST_F(ControlMappingOverlayTest, DialsAndSlidersFollowValuesWithinTheirRange) {
    auto* dial = new QCustomDial(host.get());
    dial->setMaximum(255.0f);
    auto* dialOverlay = new DialControlMappingOverlay(CMC_BRIGHTNESS, dial);
    struct Case {
        int value;
        float shown;
    } dialCases[] = {{127, 127.0f}, {254, 255.0f}, {255, 255.0f}, {0, 0.0f}};
    for (const Case& c : dialCases) {
        dialOverlay->setControlValue(c.value, false);
        EXPECT_EQ(dial->value(), c.shown) << "dial value " << c.value;
    }
    // A press drives the dial to its maximum; an unlatched release drives it to 0, while a latched
    // release leaves it.
    dialOverlay->triggerControl(true, false);
    EXPECT_EQ(dial->value(), 255.0f);
    dialOverlay->triggerControl(false, true);
    EXPECT_EQ(dial->value(), 255.0f) << "a latched release leaves the dial";
    dialOverlay->triggerControl(false, false);
    EXPECT_EQ(dial->value(), 0.0f);

    auto* slider = new QSlider(Qt::Horizontal, host.get());
    slider->setRange(0, 100);
    auto* sliderOverlay = new SliderControlMappingOverlay(CMC_CROSSFADER, slider);
    sliderOverlay->setControlValue(127, false);
    EXPECT_EQ(slider->value(), 50);
    sliderOverlay->setControlValue(254, false);
    EXPECT_EQ(slider->value(), 100);
    // The slider behaves like the dial: an unlatched release goes to the minimum, and a latched
    // press goes to the maximum.
    sliderOverlay->triggerControl(false, false);
    EXPECT_EQ(slider->value(), 0);
    sliderOverlay->triggerControl(true, true);
    EXPECT_EQ(slider->value(), 100);
}

// Adds sixteen banks (indices 0 to 15) and three overlays on deck A: next and set with the bool
// true, previous with false. All three use cell index −1.
class TabOverlayTest : public ControlMappingOverlayTest {
protected:
    void SetUp() override {
        ControlMappingOverlayTest::SetUp();
        tabs = new QTabWidget(host.get());
        for (int bank = 1; bank <= 16; ++bank) tabs->addTab(new QWidget(), QString::number(bank));
        next = new QPushButton(host.get());
        previous = new QPushButton(host.get());
        slider = new QSlider(Qt::Horizontal, host.get());
        nextOverlay = new TabControlMappingOverlay(CMC_DECK_A_NEXT, true, next, -1, tabs);
        previousOverlay = new TabControlMappingOverlay(CMC_DECK_A_PREVIOUS, false, previous, -1, tabs);
        setOverlay = new TabControlMappingOverlay(CMC_DECK_A_SET, true, slider, -1, tabs);
    }
    QTabWidget* tabs = nullptr;
    QPushButton* next = nullptr;
    QPushButton* previous = nullptr;
    QSlider* slider = nullptr;
    TabControlMappingOverlay* nextOverlay = nullptr;
    TabControlMappingOverlay* previousOverlay = nullptr;
    TabControlMappingOverlay* setOverlay = nullptr;
};

// Stepping wraps: next goes from 15 to 0 and previous from 0 to 15. A key press on the set overlay
// steps like next.
TEST_F(TabOverlayTest, PressesStepAroundTheBanks) {
    tabs->setCurrentIndex(15);
    nextOverlay->triggerControl(true, false);
    EXPECT_EQ(tabs->currentIndex(), 0);
    nextOverlay->triggerControl(false, false);
    EXPECT_EQ(tabs->currentIndex(), 0) << "a release does not step";
    previousOverlay->triggerControl(true, false);
    EXPECT_EQ(tabs->currentIndex(), 15);
    setOverlay->triggerControl(true, false);
    EXPECT_EQ(tabs->currentIndex(), 0) << "a key on the bank slider steps forward";
}

// Each edge row uses a fresh overlay and restarts at bank 0, so the final index equals the number
// of steps. A step happens only when the value rises from below 128 to 128 or more. For example,
// 0, 200, 100, 200 steps twice, while 0, 127 never steps.
TEST_F(TabOverlayTest, ValuesStepOnRisingEdgesAndSetBanksInFours) {
    struct Case {
        std::vector<int> values;
        int steps;
    } edges[] = {{{0, 200, 100, 200}, 2}, {{0, 127}, 0}, {{0, 128, 0, 128}, 2}};
    for (const Case& c : edges) {
        tabs->setCurrentIndex(0);
        auto* fader = new TabControlMappingOverlay(CMC_DECK_B_NEXT, true, new QPushButton(host.get()), -1, tabs);
        for (int value : c.values) fader->setControlValue(value, false);
        EXPECT_EQ(tabs->currentIndex(), c.steps) << "values ending " << c.values.back();
    }
    // The set overlay picks bank value / 4 − 1: 4 gives 0, 8 gives 1 and 67 gives 15. 68 would
    // give 16 and 3 would give −1, and both leave the bank at 15. Starting at bank 5 shows that
    // the first row really moves.
    struct SetCase {
        int value;
        int bank;
    } sets[] = {{4, 0}, {67, 15}, {68, 15}, {3, 15}, {8, 1}};
    tabs->setCurrentIndex(5);
    for (const SetCase& c : sets) {
        setOverlay->setControlValue(c.value, false);
        EXPECT_EQ(tabs->currentIndex(), c.bank) << "set value " << c.value;
    }
}

// An overlay without a tab widget, or with an empty one, takes presses and values without any
// effect; the empty widget stays at −1.
TEST_F(TabOverlayTest, OverlaysWithoutTabsDoNothing) {
    auto* loose = new TabControlMappingOverlay(CMC_DECK_A_NEXT, true, new QPushButton(host.get()), -1, nullptr);
    loose->triggerControl(true, false);
    loose->setControlValue(200, false);
    auto* empty = new QTabWidget(host.get());
    auto* none = new TabControlMappingOverlay(CMC_DECK_A_PREVIOUS, false, new QPushButton(host.get()), -1, empty);
    none->triggerControl(true, false);
    none->setControlValue(0, false);
    none->setControlValue(255, false);
    EXPECT_EQ(empty->currentIndex(), -1);
}

// A bank overlay reports its cell index (3) and the deck derived from its component, while the
// stepping overlays report −1.
TEST_F(TabOverlayTest, BankOverlaysNameTheirBankAndAClickSelectsItForLearning) {
    auto* bankButton = new QPushButton("4", host.get());
    auto* bank = new TabControlMappingOverlay(CMC_DECK_B_TABS, true, bankButton, 3, nullptr);
    ControlMappingIdGroup group = bank->getControlMappingIdGroup();
    EXPECT_EQ(group.getCellIndex(), 3);
    EXPECT_EQ(group.getDeckID(), DECK_B);
    EXPECT_EQ(group.getComponent(), CMC_DECK_B_TABS);
    EXPECT_EQ(nextOverlay->getControlMappingIdGroup().getCellIndex(), -1);

    host->show();
    QSignalSpy pressed(bankButton, &QPushButton::pressed);
    // Outside learning, the click posts SelectBankTabForMapping with the component and cell, and
    // the press still reaches the bank button.
    QTest::mouseClick(bank, Qt::LeftButton);
    auto chosen = recorder->of(SelectBankTabForMapping);
    ASSERT_EQ(chosen.size(), 1u);
    auto pair = std::dynamic_pointer_cast<GenericPairEvent<ControlMappableComponent, int>>(chosen.back());
    EXPECT_EQ(pair->getFirst(), CMC_DECK_B_TABS);
    EXPECT_EQ(pair->getSecond(), 3);
    EXPECT_EQ(pressed.count(), 1) << "outside learning the bank button still gets the press";
}

// Adds a real PerformanceController and a Blackout button overlay. A ModeForwarder hands mode
// changes to both overlays, so a posted SetControlMappingMode reaches them the way it does on the
// page.
class OverlayMenuTest : public ControlMappingOverlayTest {
protected:
    void SetUp() override {
        ControlMappingOverlayTest::SetUp();
        controller = std::make_shared<PerformanceController>();
        listen(controller);
        auto* blackout = new QPushButton("Blackout", host.get());
        blackout->setGeometry(150, 10, 100, 60);
        blackout->show();
        other = new ButtonControlMappingOverlay(CMC_BLACKOUT, blackout);
        forwarder = std::make_shared<ModeForwarder>();
        forwarder->overlays = {overlay, other};
        listen(forwarder);
        // The bus starts only after the controller and the forwarder are listening, so the
        // keyboard mode posted below reaches both overlays.
        T_StaticSingleton<EventBus>::Instance().start();
        // The other overlay carries a key, to be seen in the keyboard look, and this overlay a
        // MIDI controller 7 on channel 1, to be seen in the MIDI dialog.
        other->setKeyMapping(MappingKey(Qt::Key_K, 0));
        overlay->setMidiMapping(MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 7, 0));
        post(new GenericEvent<ControlMappingMode>(SetControlMappingMode, CONTROL_MAPPING_MODE_KEYBOARD));
        // Cleared so each test sees only the events it causes.
        recorder->clear();
    }
    // The mode payloads of every recorded SetControlMappingMode, in the order they were posted.
    std::vector<int> modesPosted() {
        std::vector<int> modes;
        for (const auto& event : recorder->of(SetControlMappingMode))
            modes.push_back(std::dynamic_pointer_cast<GenericEvent<ControlMappingMode>>(event)->getData());
        return modes;
    }
    std::shared_ptr<PerformanceController> controller;
    std::shared_ptr<ModeForwarder> forwarder;
    ButtonControlMappingOverlay* other = nullptr;
};

// A right click opens a menu of four entries. Choosing "Clear mapping" first selects the control,
// so it emits selected and starts blinking, and then posts ClearSelectedControlMappings once.
TEST_F(OverlayMenuTest, ClearMappingSelectsTheControlFirst) {
    QSignalSpy selected(overlay, &ControlMappingOverlay::selected);
    user.chooseMenuEntry("Clear mapping");
    QTest::mouseClick(overlay, Qt::RightButton);
    ASSERT_EQ(user.menus.size(), 1u);
    EXPECT_EQ(user.menus[0].join("|").toStdString(), "Keyboard mapping...|MIDI mapping...|DMX mapping...|Clear mapping");
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(recorder->count(ClearSelectedControlMappings), 1);
    EXPECT_TRUE(overlay->isSelectedTarget());
    EXPECT_TRUE(overlay->isBlinking());
}

// While the MIDI dialog runs, both overlays are in MIDI_DIALOG mode. The other overlay keeps its
// keyboard tint and key label, and this one shows its MIDI label. Rejecting the dialog returns
// both to keyboard learning, with this control still marked.
TEST_F(OverlayMenuTest, AMidiDialogFromKeyboardLearningKeepsTheOtherOverlaysOrange) {
    bool ran = false;
    user.chooseMenuEntry("MIDI mapping...");
    user.onDialog([&](QDialog* dialog) {
        ran = true;
        auto* midi = dynamic_cast<MidiMappingDialog*>(dialog);
        EXPECT_TRUE(midi) << "the MIDI learn dialog runs";
        EXPECT_EQ(overlay->getControlMappingMode(), CONTROL_MAPPING_MODE_MIDI_DIALOG);
        EXPECT_EQ(other->getControlMappingMode(), CONTROL_MAPPING_MODE_MIDI_DIALOG);
        // Pixel (20, 10) lies inside the Blackout button.
        EXPECT_STREQ(tintOf(pixel(other->parentWidget(), 20, 10)), "keyboard") << "the others keep the keyboard look";
        EXPECT_TRUE(other->findChild<QLabel*>("mappedKey")->isVisible());
        EXPECT_TRUE(overlay->findChild<QLabel*>("mappedMidi")->isVisible()) << "its own MIDI mapping shows";
        // The dialog shows this control's mapping.
        EXPECT_EQ(dialog->findChild<QComboBox*>("eventComboBox")->currentIndex(), MIDI_CONTROL_CONTROLLER);
        EXPECT_EQ(dialog->findChild<QSpinBox*>("valueSpinBox")->value(), 7);
        return QDialog::Rejected;
    });
    QTest::mouseClick(overlay, Qt::RightButton);
    EXPECT_TRUE(ran);
    // Exactly two mode posts: the dialog mode on opening and the former mode on closing.
    EXPECT_EQ(modesPosted(), (std::vector<int>{CONTROL_MAPPING_MODE_MIDI_DIALOG, CONTROL_MAPPING_MODE_KEYBOARD}));
    EXPECT_EQ(overlay->getControlMappingMode(), CONTROL_MAPPING_MODE_KEYBOARD);
    EXPECT_EQ(other->getControlMappingMode(), CONTROL_MAPPING_MODE_KEYBOARD);
    EXPECT_TRUE(overlay->isSelectedTarget());
    // Learning MIDI is switched on and off around the dialog.
    std::vector<bool> learn;
    for (const auto& event : recorder->of(MidiLearnModeChanged))
        learn.push_back(std::dynamic_pointer_cast<GenericIdEvent<bool>>(event)->getData());
    EXPECT_EQ(learn, (std::vector<bool>{true, false}));
}

// Starting from NONE, the keyboard dialog posts KEYBOARD_DIALOG and then NONE again, and the
// overlay does not blink.
TEST_F(OverlayMenuTest, ARightClickOutsideLearningLeavesTheModeAtNone) {
    post(new GenericEvent<ControlMappingMode>(SetControlMappingMode, CONTROL_MAPPING_MODE_NONE));
    recorder->clear();
    user.chooseMenuEntry("Keyboard mapping...");
    user.onDialog([](QDialog*) { return QDialog::Rejected; });
    QTest::mouseClick(overlay, Qt::RightButton);
    EXPECT_EQ(modesPosted(), (std::vector<int>{CONTROL_MAPPING_MODE_KEYBOARD_DIALOG, CONTROL_MAPPING_MODE_NONE}));
    EXPECT_EQ(overlay->getControlMappingMode(), CONTROL_MAPPING_MODE_NONE);
    EXPECT_FALSE(overlay->isBlinking());
}

}  // namespace
