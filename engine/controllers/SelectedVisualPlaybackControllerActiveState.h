#pragma once

#include "core/State.h"

class SelectedVisualPlaybackController;

// In programming mode: the preview follows the selection and the browsers.
class SelectedVisualPlaybackControllerActiveState : public State<SelectedVisualPlaybackController> {
public:
    using State::State;
    StateResult processEvent(std::shared_ptr<Event> event) override;
};
