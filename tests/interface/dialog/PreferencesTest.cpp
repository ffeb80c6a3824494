/*
 * Tests the preferences dialog by posting the ShowPreferences event, then editing widgets found by
 * object name, then reading the ApplyPreferences event that the OK button posts. open() fills that
 * event with a frame rate, the channel flag (the number is always 7), the found and disabled MIDI
 * device lists, and a fixed subnet 3 and universe 12. ok() clicks OK and returns the last applied
 * event, which is empty if none was recorded. One dialog serves each whole test and is reopened by
 * repeated open() calls, so each case sees the state the previous one left.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "InterfaceWorld.h"
#include "controllers/ApplicationPreferencesEvent.h"
#include "dialog/Preferences.h"

namespace {

class PreferencesTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        dialog = std::make_shared<Preferences>(nullptr);
        listen(dialog);
    }
    // What the main window sends before it runs the dialog.
    void open(int framerate, bool channel = false, std::vector<std::string> devices = {},
              std::vector<std::string> disabled = {}) {
        auto* shown = new ApplicationPreferencesEvent(ShowPreferences);
        shown->setFramerate(framerate);
        // Only the flag varies between calls; the channel number stays 7, so the tests can check
        // that it comes back unchanged.
        shown->setMidiChannel(channel, 7);
        shown->setMidiDevices(devices);
        shown->setMidiDisabledDevices(disabled);
        shown->setSubnet(3);
        shown->setUniverse(12);
        post(shown);
    }
    std::shared_ptr<ApplicationPreferencesEvent> ok() {
        QTest::mouseClick(child<QPushButton>("preferencesOkButton"), Qt::LeftButton);
        // Returns an empty pointer if OK posted nothing, which is why callers assert on it before
        // use.
        return recorder->last<ApplicationPreferencesEvent>(ApplyPreferences);
    }
    template <typename T>
    T* child(const char* name) {
        T* found = dialog->findChild<T*>(name);
        // Records a failure naming the missing widget but still returns null.
        EXPECT_TRUE(found) << name;
        return found;
    }
    QComboBox* rates() { return child<QComboBox>("outputFrequencyComboBox"); }
    QListWidget* devices() { return child<QListWidget>("midiDevicesListWidget"); }

    std::shared_ptr<Preferences> dialog;
};

TEST_F(PreferencesTest, FormAsDesigned) {
    EXPECT_EQ(dialog->objectName().toStdString(), "PreferencesDialog");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Preferences");
    EXPECT_EQ(dialog->size(), QSize(600, 400));
    QStringList items;
    for (int i = 0; i < rates()->count(); ++i) items << rates()->itemText(i);
    // The designed list holds five rates, 40 to 80 in steps of 10.
    EXPECT_EQ(items.join(",").toStdString(), "40,50,60,70,80");
    EXPECT_EQ(child<QSpinBox>("channelSpinBox")->maximum(), 16);
    EXPECT_EQ(child<QSpinBox>("subnet")->maximum(), 15);
}

TEST_F(PreferencesTest, FrameRatePreselection) {
    struct Case {
        const char* name;
        int stored;
        const char* pick;  // null: left as shown
        const char* shown;
        int sent;
    };
    // The cases run in order on one dialog. A stored rate that is not in the list, such as 45,
    // shows as a sixth entry. "listed again" checks that this extra entry is gone once a listed
    // rate such as 70 comes back.
    const Case cases[] = {
        {"listed rate", 60, nullptr, "60", 60},
        {"listed rate changed", 60, "80", "60", 80},
        {"unlisted rate kept", 45, nullptr, "45", 45},
        {"unlisted rate changed", 45, "50", "45", 50},
        {"listed again", 70, nullptr, "70", 70},
    };
    for (const Case& c : cases) {
        open(c.stored);
        EXPECT_EQ(rates()->currentText().toStdString(), c.shown) << c.name;
        // Every listed rate is a multiple of 10, so stored % 10 tells a listed rate from an
        // unlisted one for these values.
        EXPECT_EQ(rates()->count(), c.stored % 10 == 0 ? 5 : 6) << c.name;
        if (c.pick) rates()->setCurrentText(c.pick);
        auto applied = ok();
        ASSERT_TRUE(applied) << c.name;
        EXPECT_EQ(applied->getFramerate(), c.sent) << c.name;
    }
    // Nothing usable stored: the previous choice stays.
    open(0);
    // A stored 0 leaves the rate from the previous case, 70, selected.
    EXPECT_EQ(rates()->currentText().toStdString(), "70");
}

TEST_F(PreferencesTest, MidiDevicesEnabledAndDisabled) {
    // The fourth name is disabled but was not found, so it gets no row; only the three found
    // devices are listed.
    open(40, false, {"Launchpad", "nanoKONTROL", "Keystation"}, {"nanoKONTROL", "Unplugged"});
    ASSERT_EQ(devices()->count(), 3);
    EXPECT_EQ(devices()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(devices()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(devices()->item(2)->checkState(), Qt::Checked);

    devices()->item(0)->setCheckState(Qt::Unchecked);
    devices()->item(1)->setCheckState(Qt::Checked);
    auto applied = ok();
    ASSERT_TRUE(applied);
    // The unconnected disabled name is kept first, the newly unchecked first device follows, and
    // the second device, checked again, drops out.
    const std::vector<std::string> disabled = {"Unplugged", "Launchpad"};
    EXPECT_EQ(applied->getMidiDisabledDevices(), disabled) << "devices not connected stay disabled";
    const std::vector<std::string> found = {"Launchpad", "nanoKONTROL", "Keystation"};
    EXPECT_EQ(applied->getMidiDevices(), found);

    // Unchecked twice, listed once.
    open(40, false, {"Launchpad"}, applied->getMidiDisabledDevices());
    EXPECT_EQ(devices()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ok()->getMidiDisabledDevices(), disabled);
}

TEST_F(PreferencesTest, NoDeviceFoundKeepsTheDisabledList) {
    open(40, false, {}, {"Launchpad"});
    EXPECT_EQ(devices()->count(), 0);
    const std::vector<std::string> disabled = {"Launchpad"};
    EXPECT_EQ(ok()->getMidiDisabledDevices(), disabled);
}

TEST_F(PreferencesTest, OmniGreysTheChannelBox) {
    struct Case {
        bool channel;
        bool enabled;
        const char* sheet;
    };
    // A chosen channel has no sheet of its own: the dialogs' sheet gives its text.
    for (const Case& c : {Case{true, true, ""}, Case{false, false, "QSpinBox { color : gray}"},
                          Case{true, true, ""}}) {
        open(40, c.channel);
        EXPECT_EQ(child<QRadioButton>("omniRadioButton")->isChecked(), !c.channel);
        EXPECT_EQ(child<QSpinBox>("channelSpinBox")->isEnabled(), c.enabled);
        EXPECT_EQ(child<QSpinBox>("channelSpinBox")->styleSheet().toStdString(), c.sheet);
        auto applied = ok();
        EXPECT_EQ(applied->isMidiChannel(), c.channel);
        EXPECT_EQ(applied->getMidiChannelValue(), 7) << "the number goes with the flag either way";
        EXPECT_EQ(applied->getSubnet(), 3);
        EXPECT_EQ(applied->getUniverse(), 12);
    }
    // Clicking Channel enables the box at once.
    open(40, false);
    QTest::mouseClick(child<QRadioButton>("channelRadioButton"), Qt::LeftButton);
    EXPECT_TRUE(child<QSpinBox>("channelSpinBox")->isEnabled());
}

TEST_F(PreferencesTest, CancelPostsNothingAndOtherPayloadsAreIgnored) {
    open(60);
    QTest::mouseClick(child<QPushButton>("preferencesCancelButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(recorder->count(ApplyPreferences), 0);
    // A ShowPreferences event carrying an int payload is ignored, so the rate from the last proper
    // open (60) stays.
    post(new GenericEvent<int>(ShowPreferences, 80));
    EXPECT_EQ(rates()->currentText().toStdString(), "60");
}

TEST_F(PreferencesTest, HideTooltipsBox) {
    dialog->setHideTooltipsChecked(true);
    EXPECT_TRUE(dialog->isHideTooltipsChecked());
    EXPECT_TRUE(ok()->getHideTooltips());
}

}  // namespace
