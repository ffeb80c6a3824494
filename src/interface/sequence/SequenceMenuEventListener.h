#pragma once

#include "core/EventListener.h"

class SequenceMenu;

// What the bus holds for the sequence menu: the sequence list and its
// thumbnails, the name editors' confirmations, the grid resolution and the
// delete confirmation.
class SequenceMenuEventListener : public EventListener {
public:
    explicit SequenceMenuEventListener(SequenceMenu* menu) : menu(menu) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

private:
    SequenceMenu* menu;
};
