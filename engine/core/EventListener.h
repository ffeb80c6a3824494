#pragma once

#include <memory>

#include "core/Event.h"
#include "core/Subscriber.h"

// Anything the bus delivers to. receiveEvent runs on the posting thread, so a
// listener guards its own state (a state machine holds its lock for the whole
// event; a GUI listener only hands the event over to the GUI thread).
class EventListener : public Subscriber {
public:
    virtual void receiveEvent(std::shared_ptr<Event> event) = 0;
};
