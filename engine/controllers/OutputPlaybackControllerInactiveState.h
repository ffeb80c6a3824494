/*
 * Declares the state that keeps programming output stopped until programming mode begins.
 */
#pragma once

#include "core/State.h"

class OutputPlaybackController;

// Outside programming mode: nothing plays.
class OutputPlaybackControllerInactiveState : public State<OutputPlaybackController> {
public:
    using State::State;
    StateResult processEvent(std::shared_ptr<Event> event) override;
};
