#pragma once

#include "core/EventListener.h"

class EffectWidget;

// What the bus holds for the effect panel: the selected cue's settings, the
// selection, and the choices of the panel's own effect selector.
class EffectWidgetListener : public EventListener {
public:
    explicit EffectWidgetListener(EffectWidget* panel) : panel(panel) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

private:
    EffectWidget* panel;
};
