/*
 * Declares the state that tracks device edits for the preview during mapping mode.
 */
#pragma once

#include "core/State.h"

class MappingSelectedDeviceMappingController;

class MappingSelectedDeviceMappingControllerActiveState : public State<MappingSelectedDeviceMappingController> {
public:
    using State::State;
    StateResult processEvent(std::shared_ptr<Event> event) override;
};
