/*
 * Declares the inactive state; it reuses State's constructors and handles events itself.
 */
#pragma once

#include "core/State.h"

class DeckPlaybackController;

class DeckPlaybackControllerInactiveState : public State<DeckPlaybackController> {
public:
    using State::State;
    StateResult processEvent(std::shared_ptr<Event> event) override;
};
