/*
 * Subscribes the mixing panel to five bus signals, covering its cue's settings, their restores,
 * the selection and the language, and hands each non-null event to it.
 */
#include "visualsettings/MixingEventListener.h"

#include "visualsettings/Mixing.h"

namespace {

Signal panelSignals[] = {CueSettings, CueMixingSettingsRestored, CueSelectionCleared, CueSelectionChanged,
                         LanguageChanged};

}  // namespace

Signal* MixingEventListener::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(panelSignals) / sizeof(panelSignals[0]);
    return panelSignals;
}

void MixingEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (event) panel->receiveEvent(event);
}
