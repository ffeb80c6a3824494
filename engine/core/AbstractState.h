#pragma once

#include <memory>

#include "core/Event.h"
#include "core/StateResult.h"

// A state of an AbstractStateMachine. Entering and leaving arrive as the
// EnterState and ExitState events, so set-up and tear-down live in processEvent.
class AbstractState {
public:
    virtual ~AbstractState() = default;
    virtual StateResult processEvent(std::shared_ptr<Event> event) = 0;
};
