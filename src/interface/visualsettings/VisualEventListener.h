#pragma once

#include "core/EventListener.h"

class Visual;

// What the bus holds for the visual settings panel: the selected cue's
// settings, the ones its undo commands restore, the selection and whether the
// cue fills its layer.
class VisualEventListener : public EventListener {
public:
    explicit VisualEventListener(Visual* panel) : panel(panel) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

private:
    Visual* panel;
};
