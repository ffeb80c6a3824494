/*
 * Subscribes an effect selector to the effect list and both current-effect signals, and passes
 * every non-null event on to the selector, which sorts them itself.
 */
#include "visualsettings/EffectListWidgetListener.h"

#include "visualsettings/EffectListWidget.h"

namespace {

Signal selectorSignals[] = {EffectListLoaded, PerformanceEffectChanged, CueEffectChanged};

}  // namespace

Signal* EffectListWidgetListener::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(selectorSignals) / sizeof(selectorSignals[0]);
    return selectorSignals;
}

void EffectListWidgetListener::receiveEvent(std::shared_ptr<Event> event) {
    if (event) selector->receiveEvent(event);
}
