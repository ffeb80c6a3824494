/*
 * Subscribes an action strip to two signals and passes each non-null event straight to the strip.
 */
#include "visuallistwidget/VisualActionsWidgetEventListener.h"

#include "visuallistwidget/VisualActionsWidget.h"

namespace {

Signal stripSignals[] = {LanguageChanged, KeyControlPressed};

}  // namespace

Signal* VisualActionsWidgetEventListener::getSubscribedSignals() {
    // The count comes from the array itself, two here, and the same array is returned to every
    // instance.
    subscribedSignalsCount = sizeof(stripSignals) / sizeof(stripSignals[0]);
    return stripSignals;
}

void VisualActionsWidgetEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (event) strip->receiveEvent(event);
}
