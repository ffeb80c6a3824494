/*
 * Builds the DMX assignment dialog on the shared learn dialog. Four strips laid over the form show
 * the learn prompts and errors, a spin box edits the channel, and learned presses reach
 * mappingAllowed or mappingNotAllowed through signals that checkPress emits. workingMapping holds
 * the edit in progress and committedMapping the last one applied, so the dialog's own channel
 * never counts as taken. The cleared and applied flags decide what apply posts, and accept and
 * reject look at which strips are visible to decide whether the dialog may close.
 */
#include "dialog/DmxMappingDialog.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/FontAdjust.h"
#include "core/EventBus.h"
#include "dialog/LearnStrip.h"
#include "model/ControlMapping.h"
#include "ui_DmxMappingDialog.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

const int kFirstChannel = 1;
const int kLastChannel = 512;
// The height a child widget has before it is given a geometry.
const int kUnplacedHeight = 30;

}  // namespace

DmxMappingDialog::DmxMappingDialog(QWidget* parent)
    : HardwareLearnDialog(parent, DmxPressed, DmxLearnModeChanged), ui(new Ui::DMXMappingDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    // The fixed size is taken from the form before the strips are placed from width() and
    // height().
    setFixedSize(size());
    createLearnFrames();
    connect(this, &DmxMappingDialog::callMappingAllowed, this, &DmxMappingDialog::mappingAllowed);
    connect(this, &DmxMappingDialog::callMappingNotAllowed, this, &DmxMappingDialog::mappingNotAllowed);
    connect(ui->learnButton, &QPushButton::pressed, this, &DmxMappingDialog::startLearn);
    connect(ui->applyButton, &QPushButton::pressed, this, &DmxMappingDialog::apply);
    connect(ui->okButton, &QPushButton::pressed, this, &DmxMappingDialog::accept);
    connect(ui->cancelButton, &QPushButton::pressed, this, &DmxMappingDialog::reject);
    connect(ui->clearButton, &QPushButton::pressed, this, &DmxMappingDialog::forget);
    connect(ui->dmxChannelValue, &QSpinBox::valueChanged, this, &DmxMappingDialog::channelChanged);
    ui->dmxChannelValue->setEnabled(true);
    ui->okButton->setFocus(Qt::OtherFocusReason);
}

DmxMappingDialog::~DmxMappingDialog() = default;

void DmxMappingDialog::createLearnFrames() {
    // The strips are 300 wide and centred: a 400-wide dialog gives left = 200 - 150 = 50.
    const int left = width() / 2 - 150;
    const int stripWidth = 300;
    promptFrame = makeLearnStrip(this, tr("Please press a control on your DMX controller or"),
                                 QRect(left, 10, stripWidth, 20), 5, false);
    abortFrame = makeLearnStrip(this, tr("Press ESC to abort"), QRect(left, 30, stripWidth, 25), 2, false);
    takenFrame = makeLearnStrip(this, tr("Control already taken"), QRect(left, 55, stripWidth, 25), 5, true);
    // The range strip is centred vertically: a 200-high dialog puts it at (200 - 30) / 2 = 85.
    rangeFrame = makeLearnStrip(this, tr("Channel can only be between 1 and 512"),
                                QRect(left, (height() - kUnplacedHeight) / 2, stripWidth, 25), 3, false);
}

bool DmxMappingDialog::allowed(const MappingDmx& mapping) const {
    // The channel this dialog already committed is exempt, so applying the same channel again is
    // not refused as taken.
    return mapping.available() || mapping.getControlIndex() == committedMapping.getControlIndex();
}

void DmxMappingDialog::checkPress(std::shared_ptr<Event> event) {
    // Events that are not DMX presses are dropped.
    auto press = std::dynamic_pointer_cast<DmxEvent>(event);
    if (!press) return;
    if (allowed(press->getData()))
        emit callMappingAllowed(press);
    else
        emit callMappingNotAllowed();
}

void DmxMappingDialog::setMapping(MappingDmx mapping, ControlMappingId id) {
    mappingId = id;
    // An unmapped control starts the spin box at channel 1 and commits index 0, so no real channel
    // is exempt in allowed().
    if (mapping.mapped()) {
        committedMapping = mapping;
    } else {
        mapping.setControlIndex(kFirstChannel);
        committedMapping.setControlIndex(0);
    }
    workingMapping = mapping;
    // When the value differs, this fires channelChanged, which sets workingMapping's channel again
    // and resets both flags.
    ui->dmxChannelValue->setValue(mapping.getControlIndex());
    takenFrame->hide();
}

void DmxMappingDialog::setMappedDmxIndex(int channel, int) {
    // A channel of -1 shows as 0, which lies outside the range that checkMapping accepts; the
    // universe is not used.
    ui->dmxChannelValue->setValue(channel == -1 ? 0 : channel);
}

void DmxMappingDialog::channelChanged(int value) {
    // Any edit cancels an earlier Clear or Apply, so the next apply posts again.
    cleared = applied = false;
    workingMapping.setControlIndex(value);
}

void DmxMappingDialog::universeChanged(int value) {
    cleared = applied = false;
    workingMapping.setUniverse(value);
}

void DmxMappingDialog::setControlsEnabled(bool enabled) {
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->dmxChannelValue, ui->applyButton, ui->okButton,
                                                           ui->learnButton, ui->clearButton})
        widget->setEnabled(enabled);
}

void DmxMappingDialog::hideLearnStrips() {
    abortFrame->hide();
    promptFrame->hide();
    takenFrame->hide();
}

void DmxMappingDialog::startLearn() {
    setControlsEnabled(false);
    abortFrame->show();
    promptFrame->show();
    takenFrame->hide();
    ui->cancelButton->setFocus(Qt::OtherFocusReason);
    learning = true;
}

void DmxMappingDialog::stopLearning() {
    setControlsEnabled(true);
    ui->okButton->setFocus(Qt::OtherFocusReason);
    learning = false;
    hideLearnStrips();
    applied = false;
}

void DmxMappingDialog::mappingAllowed(std::shared_ptr<DmxEvent> event) {
    // A press that arrives after learning has stopped is dropped.
    if (!learning.load() || !event) return;
    // Only the dialog's own signals are blocked; the spin box still emits, so channelChanged runs
    // when the value changes.
    blockSignals(true);
    const MappingDmx& pressed = event->getData();
    workingMapping.setValue(pressed.getValue());
    workingMapping.setControlIndex(pressed.getControlIndex());
    workingMapping.setUniverse(pressed.getUniverse());
    ui->dmxChannelValue->setValue(pressed.getControlIndex() == -1 ? 0 : pressed.getControlIndex());
    cleared = applied = false;
    stopLearning();
    blockSignals(false);
}

void DmxMappingDialog::mappingNotAllowed() { takenFrame->show(); }

bool DmxMappingDialog::checkMapping() {
    const int channel = workingMapping.getControlIndex();
    // Range comes first: channel 0, from Clear or from a press with index -1, shows rangeFrame and
    // fails before the conflict check.
    if (channel > kLastChannel || channel < kFirstChannel) {
        rangeFrame->show();
        return false;
    }
    if (allowed(workingMapping)) {
        abortFrame->hide();
        takenFrame->hide();
        return true;
    }
    // With abortFrame shown, accept keeps the dialog open until Cancel dismisses the message.
    abortFrame->show();
    takenFrame->show();
    return false;
}

void DmxMappingDialog::apply() {
    // After Clear, apply posts only the clear signal, once, and the 0 in the spin box is not
    // range-checked.
    if (cleared) {
        cleared = false;
        applied = true;
        bus().postSignal(ClearSelectedDmxMapping);
        return;
    }
    if (applied) return;
    // A failed check disables the controls until reject hides the strips and enables them again.
    if (!checkMapping()) {
        setControlsEnabled(false);
        return;
    }
    bus().postEvent(new GenericPairEvent<ControlMappingId, ControlMapping>(ApplyControlMapping, mappingId,
                                                                           ControlMapping(workingMapping)));
    applied = true;
    // The applied channel becomes the committed one, so allowed() accepts it again later.
    committedMapping = workingMapping;
}

void DmxMappingDialog::accept() {
    if (!applied) apply();
    // A refused mapping leaves an error strip shown, which keeps the dialog open with its message.
    if (!abortFrame->isHidden() || !rangeFrame->isHidden()) return;
    finish(Accepted);
}

void DmxMappingDialog::reject() {
    // Cancel or Escape while learning only ends learning; applied is set after stopLearning clears
    // it, so a following OK posts nothing.
    if (learning.load()) {
        stopLearning();
        applied = true;
        return;
    }
    // While a strip is shown, the first Cancel only dismisses it and enables the controls; a
    // second Cancel closes the dialog.
    if (!abortFrame->isHidden() || !promptFrame->isHidden() || !takenFrame->isHidden() || !rangeFrame->isHidden()) {
        setControlsEnabled(true);
        hideLearnStrips();
        // hideLearnStrips leaves rangeFrame shown, so it is hidden here and the channel is
        // selected for retyping.
        if (!rangeFrame->isHidden()) {
            rangeFrame->hide();
            ui->dmxChannelValue->selectAll();
        }
        return;
    }
    finish(Rejected);
}

void DmxMappingDialog::forget() {
    ui->dmxChannelValue->setValue(0);
    hideLearnStrips();
    // This follows setValue, whose channelChanged resets cleared, so the flag stays set.
    cleared = true;
    applied = false;
}

void DmxMappingDialog::keyPressEvent(QKeyEvent* event) {
    // Other keys are not passed to QDialog, so its own Enter and Escape handling never runs.
    if (event->key() == Qt::Key_Escape) reject();
}
