#pragma once

#include "core/State.h"

class OutputPlaybackController;

// In programming mode: the programming sequence plays and follows the edits.
class OutputPlaybackControllerActiveState : public State<OutputPlaybackController> {
public:
    using State::State;
    StateResult processEvent(std::shared_ptr<Event> event) override;
};
