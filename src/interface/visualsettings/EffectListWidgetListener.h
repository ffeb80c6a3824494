#pragma once

#include "core/EventListener.h"

class EffectListWidget;

// What the bus holds for an effect selector: the effect list and the two
// signals by which the selector's owners tell the current effect. Which of
// those it heeds is the current-effect signal its owner sets.
class EffectListWidgetListener : public EventListener {
public:
    explicit EffectListWidgetListener(EffectListWidget* selector) : selector(selector) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

    void setCurrentEffectSignal(Signal signal) { currentEffectSignal = signal; }
    Signal getCurrentEffectSignal() const { return currentEffectSignal; }

private:
    Signal currentEffectSignal = NoSignal;
    EffectListWidget* selector;
};
