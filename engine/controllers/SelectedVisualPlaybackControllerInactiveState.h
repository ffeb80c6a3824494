#pragma once

#include "core/State.h"

class SelectedVisualPlaybackController;

// Outside programming mode: no preview plays.
class SelectedVisualPlaybackControllerInactiveState : public State<SelectedVisualPlaybackController> {
public:
    using State::State;
    StateResult processEvent(std::shared_ptr<Event> event) override;
};
