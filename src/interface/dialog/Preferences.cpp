/*
 * Shows and edits the application preferences. A ShowPreferences event from the bus fills the
 * form. OK merges the device check boxes back into the disabled-device list and posts every value
 * as an ApplyPreferences event before closing. The device names and the disabled list are kept
 * between fill and accept. The framerate box holds the five listed rates plus at most one extra
 * stored rate. The MIDI channel spin box is enabled only while a channel, not omni, is chosen.
 */
#include "dialog/Preferences.h"

#include <algorithm>

#include "common/FontAdjust.h"
#include "controllers/ApplicationPreferencesEvent.h"
#include "core/EventBus.h"
#include "ui_PreferencesDialog.h"

namespace {

Signal preferencesSignals[] = {ShowPreferences};

// These are the listed output rates. kListedFramerates (5) is how many combo box entries belong to
// the list; any entry beyond them is a stored rate added by selectFramerate.
const int kFramerates[] = {40, 50, 60, 70, 80};
const int kListedFramerates = sizeof(kFramerates) / sizeof(kFramerates[0]);
const int kLabelPixelSize = 12;

}  // namespace

Preferences::Preferences(QWidget* parent) : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::PreferencesDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    ui->omniChannelLabel->move(ui->omniChannelLabel->pos() + QPoint(0, 5));
    ui->channelsLabel->move(ui->channelsLabel->pos() + QPoint(0, 5));
    // Sized for the form's fixed boxes, whose sizes count a point as a pixel.
    QFont labels = ui->keyboardBanks->font();
    labels.setPixelSize(kLabelPixelSize);
    ui->keyboardBanks->setFont(labels);
    ui->omniChannelLabel->setFont(labels);
    ui->channelsLabel->setFont(labels);
    clearFocus();
    for (int framerate : kFramerates) ui->outputFrequencyComboBox->addItem(QString::number(framerate));
    connect(ui->preferencesOkButton, &QPushButton::clicked, this, &Preferences::accept);
    connect(ui->preferencesCancelButton, &QPushButton::clicked, this, &Preferences::reject);
    connect(ui->omniRadioButton, &QRadioButton::clicked, this, &Preferences::channelClicked);
    connect(ui->channelRadioButton, &QRadioButton::clicked, this, &Preferences::channelClicked);
}

Preferences::~Preferences() = default;

Signal* Preferences::getSubscribedSignals() {
    // The count is derived from the array, so adding a signal needs no other change.
    subscribedSignalsCount = sizeof(preferencesSignals) / sizeof(preferencesSignals[0]);
    return preferencesSignals;
}

void Preferences::receiveEvent(std::shared_ptr<Event> event) {
    if (!event || event->getSignal() != ShowPreferences) return;
    // A ShowPreferences event of another type carries no values and is ignored.
    if (auto preferences = std::dynamic_pointer_cast<ApplicationPreferencesEvent>(event)) fill(*preferences);
}

void Preferences::fill(const ApplicationPreferencesEvent& preferences) {
    ui->hideToolTipsCheckBox->setChecked(preferences.getHideTooltips());
    // A checked radio button of the pair cannot be unchecked on its own: the
    // other one is checked instead.
    if (preferences.isMidiChannel())
        ui->channelRadioButton->setChecked(true);
    else
        ui->omniRadioButton->setChecked(true);
    ui->channelSpinBox->setValue(preferences.getMidiChannelValue());
    ui->subnet->setValue(preferences.getSubnet());
    ui->universe->setValue(preferences.getUniverse());
    disabledMidiDevices = preferences.getMidiDisabledDevices();
    midiDevices = preferences.getMidiDevices();
    selectFramerate(preferences.getFramerate());
    // setChecked does not emit clicked, so the spin box state is synced here by hand once the
    // radio buttons are set.
    channelClicked();
    fillMidiDevicesList();
}

void Preferences::selectFramerate(int framerate) {
    QComboBox* box = ui->outputFrequencyComboBox;
    // A rate kept from an earlier opening is not one of the list's own.
    while (box->count() > kListedFramerates) box->removeItem(box->count() - 1);
    // Suppose the stored rate is 45. It matches no listed entry, so it is appended at index 5 and
    // chosen. At the next opening with 60, that entry is removed first and 60 is found at index 2.
    // A rate of 0 or less that is not listed chooses nothing, and the current entry stays.
    int index = box->findText(QString("%1").arg(framerate), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && framerate > 0) {
        // Shown as it is stored, so that OK keeps it unless the user picks another.
        box->addItem(QString::number(framerate));
        index = box->count() - 1;
    }
    if (index >= 0) box->setCurrentIndex(index);
}

void Preferences::fillMidiDevicesList() {
    QListWidget* list = ui->midiDevicesListWidget;
    list->clear();
    for (const std::string& name : midiDevices) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Checked means in use, so a device shows unchecked only when its name is on the disabled
        // list.
        bool disabled = std::find(disabledMidiDevices.begin(), disabledMidiDevices.end(), name) != disabledMidiDevices.end();
        item->setCheckState(disabled ? Qt::Unchecked : Qt::Checked);
    }
}

void Preferences::channelClicked() {
    bool channel = ui->channelRadioButton->isChecked();
    ui->channelSpinBox->setEnabled(channel);
    // A chosen channel keeps the dialogs' own light text on the dark box.
    ui->channelSpinBox->setStyleSheet(channel ? QString() : QString("QSpinBox { color : gray}"));
}

void Preferences::accept() {
    QListWidget* list = ui->midiDevicesListWidget;
    // Merges the boxes into the disabled list instead of rebuilding it, so disabled names with no
    // row are kept. Example: disabled {A, C}, with row A checked and row B unchecked, gives {C,
    // B}.
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        std::string name = item->text().toStdString();
        auto found = std::find(disabledMidiDevices.begin(), disabledMidiDevices.end(), name);
        bool checked = item->checkState() == Qt::Checked;
        if (found == disabledMidiDevices.end() && !checked)
            disabledMidiDevices.push_back(name);
        else if (found != disabledMidiDevices.end() && checked)
            disabledMidiDevices.erase(found);
    }
    auto* preferences = new ApplicationPreferencesEvent(ApplyPreferences);
    preferences->setHideTooltips(ui->hideToolTipsCheckBox->isChecked());
    preferences->setMidiDisabledDevices(disabledMidiDevices);
    preferences->setMidiChannel(ui->channelRadioButton->isChecked(), ui->channelSpinBox->value());
    preferences->setMidiDevices(midiDevices);
    preferences->setUniverse(ui->universe->value());
    preferences->setSubnet(ui->subnet->value());
    preferences->setFramerate(ui->outputFrequencyComboBox->currentText().toInt());
    T_StaticSingleton<EventBus>::Instance().postEvent(preferences);
    QDialog::accept();
}

void Preferences::setHideTooltipsChecked(bool checked) { ui->hideToolTipsCheckBox->setChecked(checked); }

bool Preferences::isHideTooltipsChecked() const { return ui->hideToolTipsCheckBox->isChecked(); }

// Replaces the list that the next accept merges into; the shown rows change only at the next fill.
void Preferences::setDisabledMidiDevices(const std::vector<std::string>& names) { disabledMidiDevices = names; }

// Returns a copy, including any changes merged in by the last accept.
std::vector<std::string> Preferences::getDisabledMidiDevices() const { return disabledMidiDevices; }

void Preferences::setChannelNumber(int channel) { ui->channelSpinBox->setValue(channel); }

void Preferences::setOmniChecked(bool checked) { ui->omniRadioButton->setChecked(checked); }

void Preferences::setChannelChecked(bool checked) { ui->channelRadioButton->setChecked(checked); }
