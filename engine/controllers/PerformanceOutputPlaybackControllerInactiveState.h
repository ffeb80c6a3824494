/*
 * Declares the stopped state of the performance output controller, with State's constructors.
 */
#pragma once

#include "core/State.h"

class PerformanceOutputPlaybackController;

class PerformanceOutputPlaybackControllerInactiveState : public State<PerformanceOutputPlaybackController> {
public:
    using State::State;
    StateResult processEvent(std::shared_ptr<Event> event) override;
};
