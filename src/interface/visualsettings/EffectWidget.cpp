/*
 * Edits the effect of one selected cue through four parameter sliders and an embedded effect
 * selector. fill takes the cue's settings from CueSettings or SetCueEffectSettings, keeps a copy
 * of its effect, shows it and announces it under CueEffectChanged so the selector moves. A
 * finished slider edit (changeParameter) or a selector choice arriving as CueEffectSelected
 * (chooseEffect) builds a new effect and hands it to pushChange. pushChange posts a
 * ChangeEffectSettingsCommand from the kept settings to the new ones, or redisplays the kept
 * effect when nothing differs. cueId 0 means no cue and blocks choices.
 */
#include "visualsettings/EffectWidget.h"


#include "common/ChangeEffectSettingsCommand.h"
#include "common/CommandEvent.h"
#include "common/EnginePost.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/CueSettingsEvent.h"
#include "ui_EffectWidget.h"
#include "visualsettings/EffectListWidget.h"
#include "visualsettings/EffectListWidgetListener.h"
#include "visualsettings/EffectWidgetListener.h"
#include "preview/StyledBackground.h"

namespace {

const int kSliders = 4;

// A null effect stays null; otherwise the copy is a new object, so edits never reach the effect
// the event came with.
std::shared_ptr<VisualEffect> copyOfEffect(const std::shared_ptr<VisualEffect>& effect) {
    return effect ? std::make_shared<VisualEffect>(*effect) : nullptr;
}

// Two nulls are the same and one null differs; otherwise the name, the enabled state, the
// parameter count and each parameter must match.
bool sameEffect(const VisualEffect* a, const VisualEffect* b) {
    if (!a || !b) return a == b;
    if (a->getName() != b->getName() || a->isEnabled() != b->isEnabled() ||
        a->getParamsCount() != b->getParamsCount())
        return false;
    for (int i = 0; i < a->getParamsCount(); ++i)
        if (a->getParam(i) != b->getParam(i)) return false;
    return true;
}

}  // namespace

EffectWidget::EffectWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::effectUI), listener(std::make_shared<EffectWidgetListener>(this)) {
    ui->setupUi(this);
    for (int i = 0; i < kSliders; ++i) {
        QSlider* control = slider(i);
        // Each parameter slider runs from 0 to 255.
        control->setRange(0, 255);
        // A mouse drag is one change, on release; keys, the wheel and clicks
        // on the groove are each one change at once.
        connect(control, &QSlider::valueChanged, this, [this, i] { sliderValueChanged(i); });
    }
    // A drag's final value arrives through these release slots, because sliderValueChanged skips
    // values while a handle is held.
    connect(ui->effectParameter1, &QSlider::sliderReleased, this, &EffectWidget::param1Changed);
    connect(ui->effectParameter2, &QSlider::sliderReleased, this, &EffectWidget::param2Changed);
    connect(ui->effectParameter3, &QSlider::sliderReleased, this, &EffectWidget::param3Changed);
    connect(ui->effectParameter4, &QSlider::sliderReleased, this, &EffectWidget::param4Changed);
    // The selector's choices come back to this panel's own listener as CueEffectSelected and reach
    // chooseEffect.
    ui->mpEffectList->setSelectEffectSignal(CueEffectSelected);
    // The selector shows the cue's effect, which this panel announces.
    ui->mpEffectList->getEventListener()->setCurrentEffectSignal(CueEffectChanged);
    // The panel starts empty, with no cue and no effect.
    resetControls();
}

EffectWidget::~EffectWidget() = default;

std::shared_ptr<EffectListWidgetListener> EffectWidget::getEffectListEventListener() const {
    return ui->mpEffectList->getEventListener();
}

EffectListWidget* EffectWidget::getEffectList() const { return ui->mpEffectList; }

// Maps 0 to 3 onto the four sliders; any other index gives null.
QSlider* EffectWidget::slider(int index) const {
    QSlider* sliders[kSliders] = {ui->effectParameter1, ui->effectParameter2, ui->effectParameter3,
                                  ui->effectParameter4};
    return index >= 0 && index < kSliders ? sliders[index] : nullptr;
}

void EffectWidget::receiveEvent(std::shared_ptr<Event> event) {
    // event must not be null; the panel's listener passes only non-null events.
    switch (event->getSignal()) {
    case CueSelectionChanged:
        // Only the list form with two or more ids resets; a single cue and other forms of the
        // signal leave the panel as it is.
        if (auto ids = std::dynamic_pointer_cast<GenericListEvent<long long>>(event))
            if (ids->getList().size() >= 2) resetControls();
        break;
    case CueSelectionCleared:
        resetControls();
        break;
    case CueSettings:
    case SetCueEffectSettings:
        fill(event);
        break;
    case CueEffectSelected:
        // The int is the selector's posted index, -1 for no effect.
        if (auto index = std::dynamic_pointer_cast<GenericEvent<int>>(event)) chooseEffect(index->getData());
        break;
    default:
        break;
    }
}

void EffectWidget::fill(std::shared_ptr<Event> event) {
    // The selector's buttons are enabled even when the event is not a CueSettingsEvent; the
    // sliders follow the effect in showEffect.
    ui->mpEffectList->setButtonsEnabled(true);
    auto cue = std::dynamic_pointer_cast<CueSettingsEvent>(event);
    if (!cue) return;
    cueId = cue->getElementId();
    // A copy: the event's effect is the cue's own, which the engine plays.
    settings.setEffect(copyOfEffect(cue->getEffectSettings().getEffect()));
    showEffect();
    // The selector moves to this effect because its current-effect signal is CueEffectChanged; the
    // pointer is into the panel's own copy.
    EnginePost::post(new GenericPEvent<VisualEffect>(CueEffectChanged, settings.getEffect().get()));
}

void EffectWidget::showEffect() {
    const VisualEffect* effect = settings.getEffect().get();
    for (int i = 0; i < kSliders; ++i) {
        QSlider* control = slider(i);
        // Blocking keeps the new values from reaching sliderValueChanged, which would post a
        // change for every refill; the previous blocked state is restored after.
        const bool blocked = control->blockSignals(true);
        control->setValue(effect ? effect->getParam(i) : 0);
        control->blockSignals(blocked);
        // A parameter the effect does not have cannot be set.
        control->setEnabled(effect && i < effect->getParamsCount());
    }
}

// With cueId 0 chooseEffect ignores choices, and with no effect changeParameter does nothing, so
// an empty panel posts nothing.
void EffectWidget::resetControls() {
    for (int i = 0; i < kSliders; ++i) {
        QSlider* control = slider(i);
        const bool blocked = control->blockSignals(true);
        control->setValue(0);
        control->blockSignals(blocked);
    }
    setSlidersEnabled(false);
    ui->mpEffectList->setButtonsEnabled(false);
    cueId = 0;
    settings.setEffect(nullptr);
}

void EffectWidget::setSlidersEnabled(bool enabled) {
    // Sets all four sliders alike, whatever the effect's parameter count.
    for (int i = 0; i < kSliders; ++i) slider(i)->setEnabled(enabled);
}

void EffectWidget::enableControls() {
    setSlidersEnabled(true);
    ui->mpEffectList->setButtonsEnabled(true);
}

// The four release slots pass parameter indices 0 to 3 with the slider's current value.
void EffectWidget::param1Changed() { changeParameter(0, ui->effectParameter1->value()); }
void EffectWidget::param2Changed() { changeParameter(1, ui->effectParameter2->value()); }
void EffectWidget::param3Changed() { changeParameter(2, ui->effectParameter3->value()); }
void EffectWidget::param4Changed() { changeParameter(3, ui->effectParameter4->value()); }

void EffectWidget::sliderValueChanged(int index) {
    QSlider* control = slider(index);
    // A key press, wheel step or groove click changes the value with the handle up and becomes one
    // change; values during a drag are skipped.
    if (control && !control->isSliderDown()) changeParameter(index, control->value());
}

void EffectWidget::changeParameter(int index, int value) {
    const std::shared_ptr<VisualEffect>& current = settings.getEffect();
    // The changed effect is a copy, so settings still holds the before state the command needs.
    if (!current) return;
    auto changed = copyOfEffect(current);
    changed->setParam(index, value);
    pushChange(changed);
}

void EffectWidget::chooseEffect(int index) {
    // Without a cue nothing is chosen.
    if (cueId == 0) return;
    std::shared_ptr<VisualEffect> chosen;
    // Any negative index leaves chosen null, which pushChange treats as removing the effect.
    if (index >= 0) {
        std::shared_ptr<Application> application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
        const VisualEffect* listed = application ? application->getEffect(index) : nullptr;
        // A missing application or an index the application has no effect for drops the choice.
        if (!listed) return;
        chosen = std::make_shared<VisualEffect>(*listed);
        // The copy is enabled because receiveEvent in the selector shows a disabled effect as no
        // effect.
        chosen->setEnabled(true);
    }
    pushChange(chosen);
}

void EffectWidget::pushChange(const std::shared_ptr<VisualEffect>& effect) {
    // A slider moved back to its old value, or the selector stepped to the effect already set,
    // lands here.
    if (sameEffect(effect.get(), settings.getEffect().get())) {
        // Nothing to undo; the controls go back to what the cue has.
        showEffect();
        // Re-announcing puts the selector back, since it moved its own position before posting the
        // choice.
        EnginePost::post(new GenericPEvent<VisualEffect>(CueEffectChanged, settings.getEffect().get()));
        return;
    }
    // settings is not changed here; it keeps the before state until the command's event refills
    // the panel.
    EffectSettings changed;
    changed.setEffect(effect);
    EnginePost::post(new CommandEvent(new ChangeEffectSettingsCommand(cueId, settings, changed)));
}

void EffectWidget::paintEvent(QPaintEvent*) { StyledBackground::paint(this); }
