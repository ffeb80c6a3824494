/*
 * Binds the performance page's effect controls by object name and turns each control's signal into
 * an event posted on the shared EventBus. Events this listener subscribes to are moved to the GUI
 * thread and written back into the same controls. If binding fails, the panel stays unbound: it
 * makes no connections, installs no help filters and ignores every incoming event. Write-backs
 * happen between blockControlSignals(true) and blockControlSignals(false), so dials, buttons and
 * the slider do not re-post the values just shown. Curve, level and mode map to parameter indices
 * 0, 1 and 2 in both directions.
 */
#include "performance/EffectControlPanel.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "common/GuiThreadListener.h"
#include "common/HoverHelp.h"
#include "common/QCustomDial.h"
#include "controllers/ControllerEvents.h"
#include "core/EventBus.h"
#include "deck/PageBinding.h"
#include "dialog/ColorPickerDialog.h"
#include "model/VisualEffect.h"
#include "visualsettings/EffectListWidget.h"
#include "visualsettings/EffectListWidgetListener.h"

namespace {

// Every post goes through the one EventBus instance held by the static singleton.
EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// The six signals that getSubscribedSignals hands out. StrobeSpeedText is the only one handled
// before control signals are blocked.
Signal panelSignals[] = {BrightnessContrastValues, FreezeBlackoutState, StrobeValues,
                         PerformanceEffectChanged, EffectsActiveState,  StrobeSpeedText};

// Upper bound set on all five dials in the constructor, so dial values run from 0 to 255.
const float kDialMaximum = 255.0f;
const int kLabelPointSize = 11;

// Events carrying a VisualEffect pointer. showOnGuiThread casts to this type once and uses it for
// the brightness/contrast, strobe and effect-changed cases.
typedef GenericPEvent<VisualEffect> EffectEvent;

}  // namespace

// Raw pointers filled by bindWidgets. Deleting this struct does not delete the widgets they point
// to.
struct EffectControlPanel::Widgets {
    QCustomDial* brightness = nullptr;
    QCustomDial* contrast = nullptr;
    QPushButton* brightnessContrastReset = nullptr;
    QPushButton* freeze = nullptr;
    QPushButton* blackout = nullptr;
    QPushButton* strobe = nullptr;
    QSlider* strobeSpeed = nullptr;
    QLineEdit* strobeRate = nullptr;
    QPushButton* strobeColorPicker = nullptr;
    QPushButton* strobeColorReset = nullptr;
    EffectListWidget* effectList = nullptr;
    QPushButton* effectsActive = nullptr;
    QPushButton* resetEffect = nullptr;
    QCustomDial* curve = nullptr;
    QCustomDial* level = nullptr;
    QCustomDial* mode = nullptr;
    QPushButton* curveReset = nullptr;
    QPushButton* levelReset = nullptr;
    QPushButton* modeReset = nullptr;
    QLabel* curveLabel = nullptr;
    QLabel* levelLabel = nullptr;
    QLabel* modeLabel = nullptr;
};

EffectControlPanel::EffectControlPanel(QWidget* page, QWidget* dialogParent) : form(new Widgets) {
    // An incomplete binding leaves bound false and returns before any dialog, connection or filter
    // is made. The destructor's loop over the empty helpTexts then does nothing, and receiveEvent
    // drops every event.
    if (!bindWidgets(page)) return;
    bound = true;
    // One dialog, parented to dialogParent rather than the page, reused by every strobePickColor
    // call.
    colorPicker = std::make_shared<ColorPickerDialog>(dialogParent);
    form->effectList->setSelectEffectSignal(PerformanceEffectSelected);
    // All five dials share the 0..255 range, so brightness, contrast and parameter values posted
    // from them stay within it.
    for (QCustomDial* dial : {form->brightness, form->contrast, form->mode, form->level, form->curve})
        dial->setMaximum(kDialMaximum);
    connectControls();
    form->effectList->getEventListener()->setCurrentEffectSignal(PerformanceEffectChanged);

    // The texts are only marked for translation here. eventFilter translates them with tr when
    // shown, so the map keeps the source strings.
    helpTexts = {{form->mode, QT_TR_NOOP("Change value of the parameter.")},
                 {form->level, QT_TR_NOOP("Change value of the parameter.")},
                 {form->curve, QT_TR_NOOP("Change value of the parameter.")},
                 {form->curveReset, QT_TR_NOOP("Reset parameter to default value.")},
                 {form->levelReset, QT_TR_NOOP("Reset parameter to default value.")},
                 {form->modeReset, QT_TR_NOOP("Reset parameter to default value.")},
                 {form->brightness, QT_TR_NOOP("Change brightness value.")},
                 {form->contrast, QT_TR_NOOP("Change contrast value.")},
                 {form->freeze, QT_TR_NOOP("Activate/deactivate freeze output video.")},
                 {form->blackout, QT_TR_NOOP("Activate/deactivate blackout output video.")},
                 {form->strobe, QT_TR_NOOP("Activate/deactivate stroboscope effect.")},
                 {form->effectsActive, QT_TR_NOOP("Activate/deactivate effect from the list.")},
                 {form->strobeSpeed, QT_TR_NOOP("Change stroboscope effect speed.")},
                 {form->strobeColorPicker, QT_TR_NOOP("Change stroboscope effect color.")},
                 {form->strobeColorReset, QT_TR_NOOP("Reset stroboscope effect to default values.")},
                 {form->resetEffect, QT_TR_NOOP("Reset effect form list to default values.")},
                 {form->brightnessContrastReset, QT_TR_NOOP("Reset brightness/contrast effects to default values.")}};
    // Each widget with a help text gets this object as its event filter. The map key is const,
    // hence the cast back to a mutable QObject.
    for (const auto& entry : helpTexts) const_cast<QObject*>(entry.first)->installEventFilter(this);

    // The font is copied from levelLabel, so its other attributes carry over. Only the size
    // changes to 11 points, and the result goes to all three parameter labels.
    QFont font = form->levelLabel->font();
    font.setPointSize(kLabelPointSize);
    for (QLabel* label : {form->levelLabel, form->curveLabel, form->modeLabel}) label->setFont(font);
}

EffectControlPanel::~EffectControlPanel() {
    // Removes the filters the constructor installed; each map key is one of those widgets.
    for (const auto& entry : helpTexts) const_cast<QObject*>(entry.first)->removeEventFilter(this);
}

// Looks up each widget by object name within page. complete() reports whether all were found and
// is given a name for the panel.
bool EffectControlPanel::bindWidgets(QWidget* page) {
    PageBinding binding(page);
    // A generic lambda, so one call works for every widget type. The field is passed by reference
    // so find can fill it.
    auto find = [&](auto*& widget, const char* name) { binding.find(widget, name); };
    find(form->brightness, "pfBrightnessDial");
    find(form->contrast, "pfContrastDial");
    find(form->brightnessContrastReset, "pfBrightnessContrastResetButton");
    find(form->freeze, "pfFreezeButton");
    find(form->blackout, "pfBlackOutButton");
    find(form->strobe, "pfStrobeButton");
    find(form->strobeSpeed, "pfStrobeHSlider");
    find(form->strobeRate, "pfStrobeLineEdit");
    find(form->strobeColorPicker, "pfStrobeColorPickerButton");
    find(form->strobeColorReset, "pfStrobeColorResetButton");
    find(form->effectList, "pfEffectList");
    find(form->effectsActive, "pfEffectsActive");
    find(form->resetEffect, "pfResetGlobalEffect");
    find(form->curve, "pfCurveDial");
    find(form->level, "pfLevelDial");
    find(form->mode, "pfModeDial");
    find(form->curveReset, "pfCurveButton");
    find(form->levelReset, "pfLevelButton");
    find(form->modeReset, "pfModeButton");
    find(form->curveLabel, "pfCurveLabel");
    find(form->levelLabel, "pfLevelLabel");
    find(form->modeLabel, "pfModeLabel");
    return binding.complete("performance effect panel");
}

void EffectControlPanel::connectControls() {
    // valueChanged posts on each step while a dial turns; sliderReleased later posts
    // EffectEditingDone once per drag.
    connect(form->brightness, &QCustomDial::valueChanged, this, &EffectControlPanel::brightnessChanged);
    connect(form->contrast, &QCustomDial::valueChanged, this, &EffectControlPanel::contrastChanged);
    connect(form->brightness, &QCustomDial::sliderReleased, this, &EffectControlPanel::doneEditingEffect);
    connect(form->contrast, &QCustomDial::sliderReleased, this, &EffectControlPanel::doneEditingEffect);
    // clicked delivers the button's new checked state, which becomes the posted bool. Programmatic
    // setChecked does not emit clicked.
    connect(form->freeze, &QPushButton::clicked, this, &EffectControlPanel::freezeChanged);
    connect(form->blackout, &QPushButton::clicked, this, &EffectControlPanel::blackoutChanged);
    connect(form->strobe, &QPushButton::clicked, this, &EffectControlPanel::strobeChanged);
    connect(form->effectsActive, &QPushButton::clicked, this, &EffectControlPanel::effectsActiveChanged);
    connect(form->strobeSpeed, &QSlider::valueChanged, this, &EffectControlPanel::strobeSpeedChanged);
    connect(form->strobeColorPicker, &QPushButton::clicked, this, &EffectControlPanel::strobePickColor);
    connect(form->strobeColorReset, &QPushButton::clicked, this, &EffectControlPanel::strobeColorReset);
    // Reset buttons and dials are wired in curve, level, mode order, matching indices 0, 1 and 2
    // in postParameter and postParameterReset.
    connect(form->curveReset, &QPushButton::clicked, this, &EffectControlPanel::param1Reset);
    connect(form->levelReset, &QPushButton::clicked, this, &EffectControlPanel::param2Reset);
    connect(form->modeReset, &QPushButton::clicked, this, &EffectControlPanel::param3Reset);
    connect(form->curve, &QCustomDial::valueChanged, this, &EffectControlPanel::param1Changed);
    connect(form->level, &QCustomDial::valueChanged, this, &EffectControlPanel::param2Changed);
    connect(form->mode, &QCustomDial::valueChanged, this, &EffectControlPanel::param3Changed);
    for (QCustomDial* dial : {form->curve, form->level, form->mode})
        connect(dial, &QCustomDial::sliderReleased, this, &EffectControlPanel::doneEditingEffect);
    connect(form->resetEffect, &QPushButton::clicked, this, &EffectControlPanel::globalEffectReset);
    connect(form->brightnessContrastReset, &QPushButton::clicked, this, &EffectControlPanel::brightnessContrastReset);
}

Signal* EffectControlPanel::getSubscribedSignals() {
    // Sets the count read by the EventListener base, 6 here, before returning the static array.
    subscribedSignalsCount = sizeof(panelSignals) / sizeof(panelSignals[0]);
    return panelSignals;
}

void EffectControlPanel::receiveEvent(std::shared_ptr<Event> event) {
    // Null events are dropped, and so is everything while unbound, so unset form pointers are
    // never touched.
    if (!event || !bound) return;
    // The strobe rate also follows the beat detection's tempo, on its thread.
    runOnGuiThread(this, [this, event] { showOnGuiThread(event); });
}

// Silences the controls that showOnGuiThread writes to, so setValue and setChecked there do not
// reach the slots that post events. Callers must pair true with false.
void EffectControlPanel::blockControlSignals(bool block) {
    for (QObject* control : std::initializer_list<QObject*>{
             form->effectsActive, form->freeze, form->blackout, form->brightness, form->contrast, form->strobeRate,
             form->strobe, form->strobeSpeed, form->level, form->curve, form->mode})
        control->blockSignals(block);
}

void EffectControlPanel::showOnGuiThread(const std::shared_ptr<Event>& event) {
    using ControllerEvents::as;
    // The strobe rate is handled first and returns before blocking, since the line edit's text
    // change is not connected to any slot here.
    if (event->getSignal() == StrobeSpeedText) {
        // Example: data 120 shows "120".
        if (auto rate = as<GenericEvent<int>>(event)) form->strobeRate->setText(QString::asprintf("%d", rate->getData()));
        return;
    }
    // Null unless the event really carries a VisualEffect; each case that needs it tests it first.
    auto effect = as<EffectEvent>(event);
    blockControlSignals(true);
    switch (event->getSignal()) {
    case BrightnessContrastValues:
        // Brightness is parameter 0 and contrast is parameter 1 of the carried effect.
        if (effect && effect->getData()) {
            form->brightness->setValue(effect->getData()->getParam(0));
            form->contrast->setValue(effect->getData()->getParam(1));
            form->brightness->update();
            form->contrast->update();
        }
        break;
    case FreezeBlackoutState:
        // The first value of the pair is freeze, the second is blackout.
        if (auto state = as<GenericPairEvent<bool, bool>>(event)) {
            form->freeze->setChecked(state->getFirst());
            form->blackout->setChecked(state->getSecond());
        }
        break;
    case StrobeValues:
        if (effect && effect->getData()) {
            form->strobe->setChecked(effect->getData()->isEnabled());
            form->strobeSpeed->setValue(effect->getData()->getParam(0));
            // Only stored: strobePickColor opens the dialog at this colour, and getStrobeColor
            // returns it.
            strobeColor = effect->getData()->getParam(1);
        }
        break;
    case PerformanceEffectChanged:
        if (effect) {
            QCustomDial* dials[3] = {form->curve, form->level, form->mode};
            QLabel* labels[3] = {form->curveLabel, form->levelLabel, form->modeLabel};
            // All three dials and labels are reset first, so parameters of a previously shown
            // effect never linger.
            for (int i = 0; i < 3; ++i) {
                labels[i]->clear();
                dials[i]->setValue(0.0f);
                dials[i]->setEnabled(false);
            }
            const VisualEffect* shown = effect->getData();
            // A null or disabled effect counts as zero parameters. Example: an enabled effect with
            // 2 parameters enables curve and level with params 0 and 1 and their names, leaving
            // mode disabled at 0. One with 4 parameters enables none.
            const int count = shown && shown->isEnabled() ? shown->getParamsCount() : 0;
            // Three dials for up to three parameters; an effect with more has none.
            if (count >= 1 && count <= 3)
                for (int i = 0; i < count; ++i) {
                    dials[i]->setEnabled(true);
                    dials[i]->setValue(static_cast<float>(shown->getParam(i)));
                    labels[i]->setText(QString::fromStdString(shown->getParamName(i)));
                }
            // Repaints all three dials, changed or not.
            for (QCustomDial* dial : dials) dial->update();
        }
        break;
    case EffectsActiveState:
        if (auto active = as<GenericIdEvent<bool>>(event)) form->effectsActive->setChecked(active->getData());
        break;
    default:
        break;
    }
    // Reached after every case, unmatched signals included, so controls are never left silenced.
    blockControlSignals(false);
}

bool EffectControlPanel::eventFilter(QObject* watched, QEvent* event) {
    // Widgets without a help text are passed over. Returning false lets every event continue to
    // its widget.
    auto found = helpTexts.find(watched);
    if (found != helpTexts.end()) HoverHelp::follow(event, tr(found->second));
    return false;
}

// Each control slot posts a new heap event on the bus; a dial value is sent unchanged, within
// 0..255.
void EffectControlPanel::brightnessChanged(int value) { bus().postEvent(new GenericEvent<int>(SetBrightness, value)); }

void EffectControlPanel::contrastChanged(int value) { bus().postEvent(new GenericEvent<int>(SetContrast, value)); }

// Freeze, blackout, strobe and effects active all post id 0 with the checked state as data.
void EffectControlPanel::freezeChanged(bool on) { bus().postEvent(new GenericIdEvent<bool>(SetFreeze, 0, on)); }

void EffectControlPanel::blackoutChanged(bool on) { bus().postEvent(new GenericIdEvent<bool>(SetBlackout, 0, on)); }

void EffectControlPanel::strobeChanged(bool on) { bus().postEvent(new GenericIdEvent<bool>(SetStrobeEnabled, 0, on)); }

void EffectControlPanel::effectsActiveChanged(bool on) {
    bus().postEvent(new GenericIdEvent<bool>(SetEffectsActive, 0, on));
}

// Sent on dial release, after the stream of per-step value events.
void EffectControlPanel::doneEditingEffect() { bus().postSignal(EffectEditingDone); }

void EffectControlPanel::strobeSpeedChanged(int value) { bus().postEvent(new GenericEvent<int>(SetStrobeSpeed, value)); }

void EffectControlPanel::strobeColorReset() { bus().postSignal(ResetStrobeColor); }

void EffectControlPanel::strobePickColor() {
    // The dialog posts the chosen colour itself; a cancel posts nothing new.
    strobeColor = colorPicker->pickColor(strobeColor);
}

// index selects the parameter (0 curve, 1 level, 2 mode), matching the dial order in
// showOnGuiThread.
void EffectControlPanel::postParameter(int index, int value) {
    bus().postEvent(new GenericIdEvent<int>(SetEffectParameter, index, value));
}

// The reset carries only the index; the value to restore is not chosen here.
void EffectControlPanel::postParameterReset(int index) { bus().postEvent(new IdEvent(ResetEffectParameter, index)); }

void EffectControlPanel::param1Changed(int value) { postParameter(0, value); }
void EffectControlPanel::param2Changed(int value) { postParameter(1, value); }
void EffectControlPanel::param3Changed(int value) { postParameter(2, value); }
void EffectControlPanel::param1Reset() { postParameterReset(0); }
void EffectControlPanel::param2Reset() { postParameterReset(1); }
void EffectControlPanel::param3Reset() { postParameterReset(2); }

// Reset buttons post bare signals with no data.
void EffectControlPanel::globalEffectReset() { bus().postSignal(ResetPerformanceEffect); }

void EffectControlPanel::brightnessContrastReset() { bus().postSignal(ResetBrightnessContrast); }
