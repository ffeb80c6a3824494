#pragma once

#include "core/EventListener.h"

class VisualActionsWidget;

// What the bus holds for an action strip: the language and the control-key
// shortcuts of its three actions.
class VisualActionsWidgetEventListener : public EventListener {
public:
    explicit VisualActionsWidgetEventListener(VisualActionsWidget* strip) : strip(strip) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

private:
    VisualActionsWidget* strip;
};
