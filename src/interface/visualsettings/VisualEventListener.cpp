/*
 * Subscribes the visual settings panel to five bus signals and hands every non-null event straight
 * to the panel's own receiveEvent.
 */
#include "visualsettings/VisualEventListener.h"

#include "visualsettings/Visual.h"

namespace {

Signal panelSignals[] = {CueSettings, CueVisualSettingsRestored, CueSelectionChanged, CueSelectionCleared,
                         CueLayerOccupancy};

}  // namespace

Signal* VisualEventListener::getSubscribedSignals() {
    // The count is set here on each call: five signals.
    subscribedSignalsCount = sizeof(panelSignals) / sizeof(panelSignals[0]);
    return panelSignals;
}

void VisualEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (event) panel->receiveEvent(event);
}
