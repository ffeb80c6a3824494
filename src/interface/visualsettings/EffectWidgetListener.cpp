/*
 * Subscribes the effect panel to the cue's settings, selection changes and its selector's choices,
 * and passes every non-null event on to the panel.
 */
#include "visualsettings/EffectWidgetListener.h"

#include "visualsettings/EffectWidget.h"

namespace {

Signal panelSignals[] = {CueSettings, SetCueEffectSettings, CueSelectionCleared, CueSelectionChanged,
                         CueEffectSelected};

}  // namespace

Signal* EffectWidgetListener::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(panelSignals) / sizeof(panelSignals[0]);
    return panelSignals;
}

void EffectWidgetListener::receiveEvent(std::shared_ptr<Event> event) {
    if (event) panel->receiveEvent(event);
}
