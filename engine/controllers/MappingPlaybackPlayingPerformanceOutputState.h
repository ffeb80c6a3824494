/*
 * Declares the state that relays the performance output for MappingPlaybackController.
 */
#pragma once

#include "core/State.h"

class MappingPlaybackController;

class MappingPlaybackPlayingPerformanceOutputState : public State<MappingPlaybackController> {
public:
    using State::State;
    StateResult processEvent(std::shared_ptr<Event> event) override;
};
