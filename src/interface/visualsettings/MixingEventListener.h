#pragma once

#include "core/EventListener.h"

class Mixing;

// What the bus holds for the mixing panel: the selected cue's settings, the
// ones its undo commands restore, the selection and the language.
class MixingEventListener : public EventListener {
public:
    explicit MixingEventListener(Mixing* panel) : panel(panel) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

private:
    Mixing* panel;
};
