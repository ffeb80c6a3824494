/*
 * Edits one control's MIDI assignment, either by hand or by learning. By hand, a spin box and two
 * combo boxes have change slots that write straight into workingMapping. When learning, the base
 * class passes each press to checkPress, whose verdict reaches mappingAllowed or mappingNotAllowed
 * through the dialog's own signals. committedMapping is the control's current assignment, which
 * allowed accepts even though it is in use. The cleared and applied flags decide whether apply
 * posts a clear, the mapping or nothing. The strips show learning and refusal, and they also
 * decide whether OK and Escape close the dialog.
 */
#include "dialog/MidiMappingDialog.h"

#include <QFrame>
#include <QKeyEvent>

#include "common/FontAdjust.h"
#include "core/EventBus.h"
#include "dialog/LearnStrip.h"
#include "model/ControlMapping.h"
#include "ui_MidiMappingDialog.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// The combo boxes are indexed by the enum values themselves. The channel list ends with the omni
// entry and the kind list with after-touch, and showMapping clamps into these ranges.
const int kOmniIndex = MIDI_CHANNEL_OMNI;
const int kLastKind = MIDI_CONTROL_AFTER_TOUCH;

}  // namespace

MidiMappingDialog::MidiMappingDialog(QWidget* parent)
    : HardwareLearnDialog(parent, MidiPressed, MidiLearnModeChanged), ui(new Ui::MidiMappingDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    setFixedSize(size());
    createLearnFrames();
    connect(this, &MidiMappingDialog::callMappingAllowed, this, &MidiMappingDialog::mappingAllowed);
    connect(this, &MidiMappingDialog::callMappingNotAllowed, this, &MidiMappingDialog::mappingNotAllowed);
    connect(ui->okButton, &QPushButton::pressed, this, &MidiMappingDialog::accept);
    connect(ui->forgetButton, &QPushButton::pressed, this, &MidiMappingDialog::forget);
    connect(ui->cancelButton, &QPushButton::pressed, this, &MidiMappingDialog::reject);
    connect(ui->learnButton, &QPushButton::pressed, this, &MidiMappingDialog::startLearn);
    connect(ui->applyButton, &QPushButton::pressed, this, &MidiMappingDialog::apply);
    connect(ui->valueSpinBox, &QSpinBox::valueChanged, this, &MidiMappingDialog::midiValueChanged);
    connect(ui->channelComboBox, &QComboBox::currentIndexChanged, this, &MidiMappingDialog::midiChannalChanged);
    connect(ui->eventComboBox, &QComboBox::currentIndexChanged, this, &MidiMappingDialog::midiEventChanged);
}

MidiMappingDialog::~MidiMappingDialog() = default;

void MidiMappingDialog::createLearnFrames() {
    const int width = this->width();
    // Centres 305-pixel strips a quarter of the way down the dialog. They are stacked so each
    // starts where the one above ends: top, top+20, top+45.
    const int left = width / 2 - 152;
    const int stripWidth = 305;
    const int top = height() / 4;
    promptFrame = makeLearnStrip(this, tr("Please press a control on your MIDI controller or"),
                                 QRect(left, top, stripWidth, 20), 5, false);
    abortFrame = makeLearnStrip(this, tr("Press ESC to abort"), QRect(left, top + 20, stripWidth, 25), 2, false);
    takenFrame = makeLearnStrip(this, tr("Control already taken"), QRect(left, top + 45, stripWidth, 30), 5, true);
}

bool MidiMappingDialog::allowed(const MappingMidi& mapping) const {
    return mapping.available() || mapping == committedMapping;
}

void MidiMappingDialog::checkPress(std::shared_ptr<Event> event) {
    auto press = std::dynamic_pointer_cast<MidiEvent>(event);
    if (!press) return;
    if (allowed(press->getData()))
        emit callMappingAllowed(press);
    else
        emit callMappingNotAllowed();
}

void MidiMappingDialog::setMapping(MappingMidi mapping, ControlMappingId id) {
    mappingId = id;
    if (mapping.mapped()) {
        committedMapping = mapping;
    } else {
        mapping.setChannel(MIDI_CHANNEL_OMNI);
        mapping.setControl(MIDI_CONTROL_NOTE);
        mapping.setControlIndex(0);
        committedMapping.setControlIndex(-1);
    }
    workingMapping = mapping;
    showMapping(workingMapping);
}

void MidiMappingDialog::showMapping(const MappingMidi& mapping) {
    // Unless blockInputSignals is on, setting the widgets also runs the change slots. Those slots
    // write the same values back and reset cleared and applied.
    ui->valueSpinBox->setValue(mapping.getControlIndex());
    // Values read from a file may lie outside the lists.
    ui->channelComboBox->setCurrentIndex(qBound(0, static_cast<int>(mapping.getChannel()), kOmniIndex));
    ui->eventComboBox->setCurrentIndex(qBound(0, static_cast<int>(mapping.getControl()), kLastKind));
}

void MidiMappingDialog::blockInputSignals(bool block) {
    // Used around updates made by the code, so the change slots neither rewrite workingMapping nor
    // reset cleared and applied.
    ui->valueSpinBox->blockSignals(block);
    ui->channelComboBox->blockSignals(block);
    ui->eventComboBox->blockSignals(block);
}

void MidiMappingDialog::setControlsEnabled(bool enabled) {
    // Cancel stays enabled, so a learn or a refusal can always be left.
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->applyButton, ui->okButton, ui->learnButton,
                                                           ui->valueSpinBox, ui->channelComboBox, ui->eventComboBox,
                                                           ui->forgetButton})
        widget->setEnabled(enabled);
}

void MidiMappingDialog::hideStrips() {
    promptFrame->hide();
    abortFrame->hide();
    takenFrame->hide();
}

void MidiMappingDialog::midiValueChanged(int value) {
    cleared = applied = false;
    workingMapping.setControlIndex(value);
}

void MidiMappingDialog::midiChannalChanged(int index) {
    // A combo box reports -1 when it has no current item, which is not a channel.
    if (index < 0) return;
    cleared = applied = false;
    workingMapping.setChannel(static_cast<MidiChannel>(index));
}

void MidiMappingDialog::midiEventChanged(int index) {
    if (index < 0) return;
    cleared = applied = false;
    workingMapping.setControl(static_cast<MidiControl>(index));
}

void MidiMappingDialog::startLearn() {
    setControlsEnabled(false);
    promptFrame->show();
    abortFrame->show();
    takenFrame->hide();
    // learning is set last, once the strips show. It is atomic because the base class reads it on
    // the hardware-events thread.
    learning = true;
}

void MidiMappingDialog::stopLearning() {
    learning = false;
    setControlsEnabled(true);
    hideStrips();
    // Resetting applied makes the next OK post whatever the learn left in workingMapping.
    applied = false;
}

void MidiMappingDialog::mappingAllowed(std::shared_ptr<MidiEvent> event) {
    // A press queued before learning stopped may still arrive, and it is dropped. The fields are
    // updated with signals blocked, so cleared is reset here by hand.
    if (!learning.load() || !event) return;
    blockInputSignals(true);
    const MappingMidi& pressed = event->getData();
    workingMapping.setChannel(pressed.getChannel());
    workingMapping.setControl(pressed.getControl());
    workingMapping.setControlIndex(pressed.getControlIndex());
    showMapping(workingMapping);
    cleared = false;
    stopLearning();
    blockInputSignals(false);
}

void MidiMappingDialog::mappingNotAllowed() { takenFrame->show(); }

bool MidiMappingDialog::okButtonPressable() {
    if (allowed(workingMapping)) {
        abortFrame->hide();
        takenFrame->hide();
        return true;
    }
    // A refused mapping shows the abort and taken strips. accept then sees the visible abort strip
    // and keeps the dialog open.
    abortFrame->show();
    takenFrame->show();
    return false;
}

void MidiMappingDialog::apply() {
    // A clear is posted once and marked applied, so a later OK closes without posting the mapping.
    if (cleared) {
        bus().postSignal(ClearSelectedMidiMapping);
        cleared = false;
        applied = true;
        return;
    }
    if (applied) return;
    if (!okButtonPressable()) {
        // After a refusal the controls are off, so Escape or Cancel must first hide the strips
        // before the fields can be changed again.
        setControlsEnabled(false);
        return;
    }
    bus().postEvent(new GenericPairEvent<ControlMappingId, ControlMapping>(ApplyControlMapping, mappingId,
                                                                           ControlMapping(workingMapping)));
    applied = true;
    committedMapping = workingMapping;
}

void MidiMappingDialog::accept() {
    if (!applied) apply();
    if (!abortFrame->isHidden()) return;
    finish(Accepted);
}

void MidiMappingDialog::reject() {
    if (learning.load()) {
        stopLearning();
        // After aborting a learn, applied is true, so a following OK closes without posting.
        applied = true;
        return;
    }
    // After a refused apply the strips are still up. The first Escape or Cancel re-enables the
    // controls; a second one closes the dialog.
    if (!abortFrame->isHidden() || !promptFrame->isHidden() || !takenFrame->isHidden()) {
        setControlsEnabled(true);
        hideStrips();
        return;
    }
    finish(Rejected);
}

void MidiMappingDialog::forget() {
    // The fields show the defaults without the change slots running, so workingMapping keeps its
    // values. Only cleared makes apply post ClearSelectedMidiMapping.
    blockInputSignals(true);
    ui->valueSpinBox->setValue(0);
    ui->channelComboBox->setCurrentIndex(kOmniIndex);
    ui->eventComboBox->setCurrentIndex(MIDI_CONTROL_NOTE);
    blockInputSignals(false);
    cleared = true;
    applied = false;
    hideStrips();
}

void MidiMappingDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) reject();
    // Return and Enter press no default button here.
}
