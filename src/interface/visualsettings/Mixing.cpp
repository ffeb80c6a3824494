/*
 * Edits how one selected cue is mixed: transparency, copy mode, mask mode with its keying range,
 * and three colour dials. fill loads the cue's settings from CueSettings or
 * CueMixingSettingsRestored with the controls' signals blocked, and keeps them as the before
 * state. Every edit goes through notifyMixingSettingsChange, which reads all controls into a new
 * settings object. While a control is held it posts live SetCueMixingSettings events, and once it
 * is finished it posts one ChangeMixingSettingsCommand from the kept settings. A drag start saves
 * the before values and a drag end writes them back. updateLayout moves the lower rows up when the
 * transparency or keying row is absent.
 */
#include "visualsettings/Mixing.h"

#include <QButtonGroup>

#include "common/ChangeMixingSettingsCommand.h"
#include "common/CommandEvent.h"
#include "common/EnginePost.h"
#include "common/HoverHelp.h"
#include "common/WidgetGroups.h"
#include "model/CueSettingsEvent.h"
#include "preview/PanelResources.h"
#include "ui_Mixing.h"
#include "visualsettings/KeyingRangeWidget.h"
#include "visualsettings/MixingEventListener.h"
#include "preview/StyledBackground.h"

namespace {

// Heights that the transparency and keying rows add to the rows below them in updateLayout.
const int kTransparencyRow = 35;
const int kKeyingRow = 50;
// The one-shot remove buttons: luminance keying of black or white, this wide and soft.
const int kRemoveWidth = 15;
// Centres passed to the keying range for the two remove buttons.
const int kBlack = 0;
const int kWhite = 256;

bool sameMixing(const MixingSettings& a, const MixingSettings& b) {
    // Compares each of the eleven fields that notifyMixingSettingsChange writes.
    return a.getCopyMode() == b.getCopyMode() && a.getTransparency() == b.getTransparency() &&
           a.getMaskMode() == b.getMaskMode() && a.getMaskFilterType() == b.getMaskFilterType() &&
           a.getMaskCenter() == b.getMaskCenter() && a.getMaskWidth() == b.getMaskWidth() &&
           a.getMaskSlope() == b.getMaskSlope() && a.getMaskOffset() == b.getMaskOffset() &&
           a.getEffectR() == b.getEffectR() && a.getEffectG() == b.getEffectG() && a.getEffectB() == b.getEffectB();
}

// Only the vertical position changes; x stays as the form placed it.
void moveTo(QWidget* widget, int y) { widget->move(widget->x(), y); }

}  // namespace

// The button groups are exclusive, so checking a mode button unchecks the others of its group.
Mixing::Mixing(QWidget* parent)
    : QWidget(parent),
      copyModeGroup(new QButtonGroup()),
      maskModeGroup(new QButtonGroup()),
      listener(std::make_shared<MixingEventListener>(this)) {
    PanelResources::init();
    ui.reset(new Ui::Mixing);
    ui->setupUi(this);
    ui->transparency->setRange(0, 255);
    ui->transparency->setTracking(true);
    // The colour dials run from 0 to 255.
    for (QCustomDial* dial : {ui->mixingDialR, ui->mixingDialG, ui->mixingDialB}) dial->setMaximum(255);
    copyModeGroup->setExclusive(true);
    for (QPushButton* button : {ui->transparentSmooth, ui->addition, ui->substraction, ui->multiplication,
                                ui->minimum, ui->maximum})
        copyModeGroup->addButton(button);
    maskModeGroup->setExclusive(true);
    for (QPushButton* button :
         {ui->none, ui->luminanceReject, ui->luminanceAccept, ui->chrominanceReject, ui->chrominanceAccept})
        maskModeGroup->addButton(button);

    connect(ui->transparency, &QSlider::sliderPressed, this, &Mixing::transparencyChangingStart);
    connect(ui->transparency, &QSlider::valueChanged, this, &Mixing::transparencyChanged);
    connect(ui->transparency, &QSlider::sliderReleased, this, &Mixing::transparencyChangingEnd);
    for (QPushButton* button : {ui->transparentSmooth, ui->addition, ui->substraction, ui->multiplication,
                                ui->minimum, ui->maximum})
        connect(button, &QPushButton::clicked, this, &Mixing::copyModeChanged);
    connect(ui->none, &QPushButton::clicked, this, &Mixing::maskModeChangedToNone);
    connect(ui->luminanceReject, &QPushButton::clicked, this, &Mixing::maskModeChangedToLuminance);
    // Accept and reject of one kind share a slot; the filter type is read from the buttons when
    // the change is built.
    connect(ui->luminanceAccept, &QPushButton::clicked, this, &Mixing::maskModeChangedToLuminance);
    connect(ui->chrominanceReject, &QPushButton::clicked, this, &Mixing::maskModeChangedToChrominance);
    connect(ui->chrominanceAccept, &QPushButton::clicked, this, &Mixing::maskModeChangedToChrominance);
    connect(ui->luminanceRejectBlack, &QPushButton::clicked, this, &Mixing::maskModeChangedToLuminanceRejectBlack);
    // The remove buttons are one-shot luminance rejects of black or white.
    connect(ui->luminanceRejectWhite, &QPushButton::clicked, this, &Mixing::maskModeChangedToLuminanceRejectWhite);
    connect(ui->doubleSlider, &KeyingRangeWidget::keyingRangeChangeStart, this, &Mixing::keyingRangeChangeStart);
    connect(ui->doubleSlider, &KeyingRangeWidget::keyingRangeChanged, this, &Mixing::keyingRangeChanged);
    connect(ui->doubleSlider, &KeyingRangeWidget::keyingRangeChangeEnd, this, &Mixing::keyingRangeChangeEnd);
    for (QCustomDial* dial : {ui->mixingDialR, ui->mixingDialG, ui->mixingDialB}) {
        // A dial plays each value live and posts one undoable change on release.
        connect(dial, &QCustomDial::valueChanged, this, &Mixing::rgbChanged);
        connect(dial, &QCustomDial::sliderReleased, this, &Mixing::doneEditingRGBEffect);
    }
    resetControls();
    // The filters give each listed control hover help.
    for (QWidget* control : controls()) control->installEventFilter(this);
    updateLayout();
}

Mixing::~Mixing() {
    for (QWidget* control : controls()) control->removeEventFilter(this);
}

// The controls with hover help, also the ones whose signals are blocked while the panel fills.
std::vector<QWidget*> Mixing::controls() const {
    return {ui->transparency,      ui->transparentSmooth, ui->addition,          ui->substraction,
            ui->multiplication,    ui->minimum,           ui->maximum,           ui->none,
            ui->luminanceReject,   ui->luminanceAccept,   ui->chrominanceReject, ui->chrominanceAccept,
            ui->luminanceRejectBlack, ui->luminanceRejectWhite, ui->doubleSlider, ui->mixingDialR,
            ui->mixingDialG,       ui->mixingDialB};
}

// ---------------------------------------------------------------- events

void Mixing::receiveEvent(std::shared_ptr<Event> event) {
    // Null events are ignored.
    if (!event) return;
    switch (event->getSignal()) {
    case LanguageChanged:
        // Retranslation rebuilds the form's texts.
        ui->retranslateUi(this);
        break;
    case CueSelectionChanged:
        // The settings commands' own form of this signal is not the grid's selection.
        if (auto ids = std::dynamic_pointer_cast<GenericListEvent<long long>>(event)) {
            // With one cue or none only the layout is redone; two or more empty the panel.
            if (ids->getList().size() < 2)
                updateLayout();
            else
                resetControls();
        }
        break;
    case CueSelectionCleared:
        resetControls();
        break;
    case CueSettings:
    case CueMixingSettingsRestored:
        // Both forms carry a whole CueSettingsEvent and refill the panel.
        fill(event);
        break;
    default:
        break;
    }
}

void Mixing::fill(std::shared_ptr<Event> event) {
    // Echoes must not move a control under the user's hand.
    if (transparencyDrag || keyingDrag) return;
    // The controls' signals stay blocked while they are set, so showing the cue posts nothing.
    blockControlSignals(true);
    auto cue = std::dynamic_pointer_cast<CueSettingsEvent>(event);
    if (!cue) return;
    cueId = cue->getElementId();
    // These settings are the before state of every command posted later.
    settings = cue->getMixingSettings();
    ui->transparency->setValue(settings.getTransparency());
    showTransparencyPercent(settings.getTransparency());
    showCopyMode(settings.getCopyMode());
    showMaskMode(settings.getMaskMode(), settings.getMaskFilterType(), settings.getMaskOffset(),
                 settings.getMaskCenter(), settings.getMaskWidth(), settings.getMaskSlope());
    ui->mixingDialR->setValue(static_cast<float>(settings.getEffectR()));
    ui->mixingDialG->setValue(static_cast<float>(settings.getEffectG()));
    ui->mixingDialB->setValue(static_cast<float>(settings.getEffectB()));
    // Enabling comes after the values, still under the block.
    setControlsEnabled(true);
    blockControlSignals(false);
    for (QCustomDial* dial : {ui->mixingDialR, ui->mixingDialG, ui->mixingDialB}) dial->repaint();
}

void Mixing::resetControls() {
    setControlsEnabled(false);
    // Blocked until the next fill: an empty panel posts nothing.
    blockControlSignals(true);
    // Under the block the cleared values reach no slot.
    for (QCustomDial* dial : {ui->mixingDialR, ui->mixingDialG, ui->mixingDialB}) dial->setValue(0);
    cueId = 0;
    ui->transparency->setValue(0);
    ui->mixingTransparencyPercentageLabel->clear();
    // The transparency and keying rows are shown again; the next fill hides what the cue's modes
    // lack.
    for (QWidget* shown : {static_cast<QWidget*>(ui->transparency), static_cast<QWidget*>(ui->mixingTransparencyLabel),
                           static_cast<QWidget*>(ui->mixingTransparencyPercentageLabel),
                           static_cast<QWidget*>(ui->mixingKeyingRangeLabel), static_cast<QWidget*>(ui->doubleSlider)})
        shown->show();
    uncheckAll(copyModeGroup.get());
    uncheckAll(maskModeGroup.get());
    for (QPushButton* button : {ui->luminanceRejectBlack, ui->luminanceRejectWhite}) button->setChecked(false);
    ui->doubleSlider->reset();
    // setControlsEnabled enables the dials whatever its argument, so they are disabled here after
    // it.
    for (QCustomDial* dial : {ui->mixingDialR, ui->mixingDialG, ui->mixingDialB}) dial->setEnabled(false);
    // With none unchecked and disabled, the layout counts the keying row as shown.
    updateLayout();
}

void Mixing::blockControlSignals(bool block) {
    // Every control gets the same block state, including the keying range widget and the dials.
    for (QWidget* control : controls()) control->blockSignals(block);
}

void Mixing::setControlsEnabled(bool enabled) {
    // The dials are left out of this list and handled below.
    for (QWidget* control : {static_cast<QWidget*>(ui->transparency), static_cast<QWidget*>(ui->transparentSmooth),
                             static_cast<QWidget*>(ui->addition), static_cast<QWidget*>(ui->substraction),
                             static_cast<QWidget*>(ui->multiplication), static_cast<QWidget*>(ui->minimum),
                             static_cast<QWidget*>(ui->maximum), static_cast<QWidget*>(ui->none),
                             static_cast<QWidget*>(ui->luminanceReject), static_cast<QWidget*>(ui->luminanceAccept),
                             static_cast<QWidget*>(ui->chrominanceReject), static_cast<QWidget*>(ui->chrominanceAccept),
                             static_cast<QWidget*>(ui->luminanceRejectBlack),
                             static_cast<QWidget*>(ui->luminanceRejectWhite)})
        control->setEnabled(enabled);
    // The dials are enabled in both cases; resetControls disables them after calling this.
    for (QCustomDial* dial : {ui->mixingDialR, ui->mixingDialG, ui->mixingDialB}) dial->setEnabled(true);
    updateLayout();
}

void Mixing::showCopyMode(int mode) {
    // Mix is the fallback, so any mode not listed below, including TRANSFERT_TRANS, shows as mix.
    QPushButton* button = ui->transparentSmooth;
    switch (mode) {
    case TRANSFERT_ADD:
        button = ui->addition;
        break;
    case TRANSFERT_SUB:
        button = ui->substraction;
        break;
    case TRANSFERT_MUL:
        button = ui->multiplication;
        break;
    case TRANSFERT_MIN:
        button = ui->minimum;
        break;
    case TRANSFERT_MAX:
        button = ui->maximum;
        break;
    default:
        break;
    }
    button->setChecked(true);
    // Only mixing has a transparency.
    const bool mix = button == ui->transparentSmooth;
    ui->transparency->setVisible(mix);
    ui->mixingTransparencyLabel->setVisible(mix);
    ui->mixingTransparencyPercentageLabel->setVisible(mix);
    updateLayout();
}

void Mixing::showMaskMode(int mode, int filterType, int offset, int center, int width, int slope) {
    // Any mode other than chrominance or luminance shows as none and hides the keying row.
    if (mode == MASK_CHROMINANCE) {
        (filterType != MASK_FILTER_PASS ? ui->chrominanceReject : ui->chrominanceAccept)->setChecked(true);
        // The mode is set before the values, so the handles' maximum and the half used by
        // setValues fit the new mode.
        ui->doubleSlider->setChrominanceMode();
        ui->mixingKeyingRangeLabel->show();
        ui->doubleSlider->show();
        ui->doubleSlider->setValues(offset, center, width, slope);
    } else if (mode == MASK_LUMINANCE) {
        (filterType != MASK_FILTER_PASS ? ui->luminanceReject : ui->luminanceAccept)->setChecked(true);
        ui->doubleSlider->show();
        ui->doubleSlider->setLuminanceMode();
        ui->mixingKeyingRangeLabel->show();
        // When rejectLuminance calls here, the remove button that was clicked is still checked, so
        // the bar is placed by force even while held.
        if (ui->luminanceRejectWhite->isChecked() || ui->luminanceRejectBlack->isChecked())
            ui->doubleSlider->setValuesForced(offset, center, width, slope);
        else
            ui->doubleSlider->setValues(offset, center, width, slope);
    } else {
        ui->none->setChecked(true);
        ui->doubleSlider->hide();
        ui->mixingKeyingRangeLabel->hide();
    }
    updateLayout();
}

void Mixing::showTransparencyPercent(int value) {
    // Integer percent of the 0 to 255 value: 128 shows 50 %, 255 shows 100 %.
    ui->mixingTransparencyPercentageLabel->setText(QString("%1 %").arg(value * 100 / 255));
}

void Mixing::setTransparencyValue(int value) {
    // The value change is not blocked here, so it reaches transparencyChanged unless the caller
    // blocked signals.
    ui->transparency->setValue(value);
    showTransparencyPercent(value);
}

void Mixing::updateLayout() {
    // Transparency shown and keying shown put the mask label at 80, the colour row at 200 and its
    // labels at 235; both absent put the colour row at 115.
    const int transparency = ui->mixingTransparencyLabel->isHidden() ? 0 : kTransparencyRow;
    // The keying row counts as absent only when none is checked and enabled.
    const bool keyingShown = !(ui->none->isChecked() && ui->none->isEnabled());
    const int keying = keyingShown ? kKeyingRow : 0;
    moveTo(ui->mixingMaskModeLabel, 45 + transparency);
    for (QWidget* button : {ui->none, ui->luminanceReject, ui->luminanceAccept, ui->chrominanceReject,
                            ui->chrominanceAccept})
        moveTo(button, 43 + transparency);
    for (QWidget* row : {static_cast<QWidget*>(ui->removeBlackWhiteLabel), static_cast<QWidget*>(ui->luminanceRejectBlack),
                         static_cast<QWidget*>(ui->luminanceRejectWhite)})
        moveTo(row, 80 + transparency);
    moveTo(ui->mixingKeyingRangeLabel, 105 + transparency);
    moveTo(ui->doubleSlider, 106 + transparency);
    for (QWidget* row : {static_cast<QWidget*>(ui->mixingColorLabel), static_cast<QWidget*>(ui->mixingDialR),
                         static_cast<QWidget*>(ui->mixingDialG), static_cast<QWidget*>(ui->mixingDialB)})
        moveTo(row, 115 + transparency + keying);
    for (QWidget* label : {ui->mixingLabelR, ui->mixingLabelG, ui->mixingLabelB})
        moveTo(label, 150 + transparency + keying);
}

// ---------------------------------------------------------------- edits

int Mixing::copyModeFromButtons() const {
    // With nothing checked this reads as maximum.
    if (ui->transparentSmooth->isChecked()) return TRANSFERT_TRANS;
    if (ui->addition->isChecked()) return TRANSFERT_ADD;
    if (ui->substraction->isChecked()) return TRANSFERT_SUB;
    if (ui->multiplication->isChecked()) return TRANSFERT_MUL;
    if (ui->minimum->isChecked()) return TRANSFERT_MIN;
    return TRANSFERT_MAX;
}

int Mixing::maskModeFromButtons() const {
    // With nothing checked the mask reads as none.
    if (ui->luminanceAccept->isChecked() || ui->luminanceReject->isChecked()) return MASK_LUMINANCE;
    if (ui->chrominanceAccept->isChecked() || ui->chrominanceReject->isChecked()) return MASK_CHROMINANCE;
    return MASK_NONE;
}

int Mixing::maskFilterTypeFromButtons() const {
    // Accept and nothing checked both read as pass.
    return ui->luminanceReject->isChecked() || ui->chrominanceReject->isChecked() ? MASK_FILTER_REJECT
                                                                                  : MASK_FILTER_PASS;
}

void Mixing::notifyMixingSettingsChange(bool undoable) {
    // Starts from the kept settings, then overwrites every field the controls hold.
    MixingSettingsDto changed(settings);
    changed.setCopyMode(static_cast<Transfert_modes>(copyModeFromButtons()));
    changed.setMaskMode(static_cast<Mask_modes>(maskModeFromButtons()));
    changed.setMaskFilterType(maskFilterTypeFromButtons());
    changed.setMaskCenter(ui->doubleSlider->keyingCenter());
    changed.setMaskOffset(ui->doubleSlider->keyingOffset());
    changed.setMaskWidth(ui->doubleSlider->keyingWidth());
    changed.setMaskSlope(ui->doubleSlider->keyingSlope());
    changed.setEffectR(static_cast<int>(ui->mixingDialR->value()));
    changed.setEffectG(static_cast<int>(ui->mixingDialG->value()));
    changed.setEffectB(static_cast<int>(ui->mixingDialB->value()));
    changed.setTransparency(ui->transparency->value());
    // The command holds the kept settings as its before state and the controls' values as its
    // after state.
    if (undoable) {
        // An edit that changes nothing leaves nothing to undo.
        if (!sameMixing(changed, settings))
            postCommand(new ChangeMixingSettingsCommand(cueId, settings, changed));
    } else {
        // Live events carry no undo, and settings is left untouched, so the command at the end of
        // a drag still spans the whole drag.
        auto live = new CueSettingsEvent(SetCueMixingSettings, cueId);
        live->setMixingSettings(changed);
        EnginePost::post(live);
    }
    updateLayout();
}

// Every copy mode and the none mask are one undoable change each.
void Mixing::copyModeChanged() { notifyMixingSettingsChange(true); }

void Mixing::maskModeChangedToNone() { notifyMixingSettingsChange(true); }

void Mixing::maskModeChangedToLuminance() {
    // The range widget switches mode before notifying, so the centre and width read below are the
    // luminance bar's.
    ui->doubleSlider->setLuminanceMode();
    ui->mixingKeyingRangeLabel->show();
    notifyMixingSettingsChange(true);
}

void Mixing::maskModeChangedToChrominance() {
    ui->doubleSlider->setChrominanceMode();
    ui->mixingKeyingRangeLabel->show();
    notifyMixingSettingsChange(true);
}

// Places a luminance reject of width and slope 15 around the given centre, then posts it as one
// undoable change; the handles floor it, so 14 is what gets posted.
void Mixing::rejectLuminance(int center) {
    // Blocking keeps what the controls emit while they are set from reaching the slots before the
    // single notify below.
    blockControlSignals(true);
    showMaskMode(MASK_LUMINANCE, MASK_FILTER_REJECT, -1, center, kRemoveWidth, kRemoveWidth);
    blockControlSignals(false);
    // The remove buttons act once and are unchecked again.
    ui->luminanceRejectBlack->setChecked(false);
    ui->luminanceRejectWhite->setChecked(false);
    notifyMixingSettingsChange(true);
}

void Mixing::maskModeChangedToLuminanceRejectBlack() { rejectLuminance(kBlack); }

void Mixing::maskModeChangedToLuminanceRejectWhite() { rejectLuminance(kWhite); }

void Mixing::transparencyChangingStart() {
    // The value saved at the press is the before state of the whole drag, and transparencyDrag
    // stops fill from moving the slider meanwhile.
    savedTransparency = settings.getTransparency();
    transparencyDrag = true;
}

void Mixing::transparencyChanged(int value) {
    showTransparencyPercent(value);
    // Held, the slider plays every value; a key or wheel step is a whole edit.
    notifyMixingSettingsChange(!transparencyDrag);
}

void Mixing::transparencyChangingEnd() {
    // The saved value goes back into settings as the before state, then the drag posts as one
    // command.
    transparencyDrag = false;
    settings.setTransparency(savedTransparency);
    notifyMixingSettingsChange(true);
}

void Mixing::keyingRangeChangeStart() {
    // The offset is not saved; the centre, width and slope are written back at the end.
    savedCenter = ui->doubleSlider->keyingCenter();
    savedWidth = ui->doubleSlider->keyingWidth();
    savedSlope = ui->doubleSlider->keyingSlope();
    keyingDrag = true;
}

void Mixing::keyingRangeChanged(int, int, int, int) {
    // Held, every step plays; a key or wheel step on a handle is a whole edit.
    notifyMixingSettingsChange(!keyingDrag);
}

void Mixing::keyingRangeChangeEnd() {
    // Writing the saved values back makes the command's before state the one from the press.
    keyingDrag = false;
    settings.setMaskCenter(savedCenter);
    settings.setMaskWidth(savedWidth);
    settings.setMaskSlope(savedSlope);
    notifyMixingSettingsChange(true);
}

// A turning dial is played live only; the release posts the undoable change.
void Mixing::rgbChanged(int) { notifyMixingSettingsChange(false); }

void Mixing::doneEditingRGBEffect() { notifyMixingSettingsChange(true); }

// ---------------------------------------------------------------- help

QString Mixing::helpText(QObject* control) const {
    // Each control maps to its own text; any other object gets an empty string.
    if (control == ui->transparency) return tr("Move slider to set the transparency level for the selected cue.");
    if (control == ui->transparentSmooth)
        return tr("Mix copy mode. Selected cue's pixels' colors are mixed with the pixels' colors in lower layers.");
    if (control == ui->addition)
        return tr("Addition copy mode. Selected cue's pixels' colors are added to the pixels' colors in lower layers.");
    if (control == ui->substraction)
        return tr("Subtraction copy mode. Selected cue's pixels' colors are subtracted from the pixels' colors in "
                  "lower layers.");
    if (control == ui->multiplication)
        return tr("Multiplication copy mode. Selected cue's pixels' colors are multiplied with the pixels' colors in "
                  "lower layers.");
    if (control == ui->minimum)
        return tr("Minimum copy mode. Compares pixels from the selected cue with the pixels in the layers below and "
                  "the pixel with the lowest brightness is taken.");
    if (control == ui->maximum)
        return tr("Maximum copy mode. Compares pixels from the selected cue with the pixels in the layers below and "
                  "the pixel with the highest brightness is taken.");
    if (control == ui->none)
        return tr("No masking (default). No removing of any part of the selected visual based either on its "
                  "brightness or color.");
    if (control == ui->luminanceReject)
        return tr("Luminance reject masking mode. Some pixels in the selected cue will be rejected based on their "
                  "brightness (luminance keying).");
    if (control == ui->luminanceAccept)
        return tr("Luminance pass masking mode. Some pixels in the selected cue will be passed based on their "
                  "brightness (luminance keying).");
    if (control == ui->chrominanceReject)
        return tr("Chrominance reject mode. Some pixels in the selected cue will be rejected based on their color "
                  "(chrominance keying).");
    if (control == ui->doubleSlider)
        return tr("Active only when masking is active, changing keying range for the selected cue. Click and drag the "
                  "color bar to select the center/reference color. Top handles select the width of the color range, "
                  "lower handles define the slope of the filter.");
    if (control == ui->mixingDialR) return tr("Click and rotate the knob to control selected cue's red component.");
    if (control == ui->mixingDialG) return tr("Click and rotate the knob to control selected cue's green component.");
    if (control == ui->mixingDialB) return tr("Click and rotate the knob to control selected cue's blue component.");
    if (control == ui->luminanceRejectBlack)
        return tr("Luminance reject black masking mode. Black pixels in the selected cue will be rejected based on "
                  "their brightness (luminance keying).");
    if (control == ui->luminanceRejectWhite)
        return tr("Luminance reject white masking mode. White pixels in the selected cue will be rejected based on "
                  "their brightness (luminance keying).");
    return QString();
}

bool Mixing::eventFilter(QObject* watched, QEvent* event) {
    // Only enter and leave events of the listed controls reach HoverHelp.
    if (HoverHelp::isEnter(event) || HoverHelp::isLeave(event)) {
        for (QWidget* control : controls())
            if (control == watched) {
                HoverHelp::follow(event, helpText(watched));
                break;
            }
    }
    // The base result is returned, so the filter never consumes an event.
    return QWidget::eventFilter(watched, event);
}

// Painting is left to StyledBackground.
void Mixing::paintEvent(QPaintEvent*) { StyledBackground::paint(this); }
