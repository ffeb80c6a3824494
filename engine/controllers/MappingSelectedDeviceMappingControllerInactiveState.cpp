/*
 * Stays idle outside mapping mode: only MappingModeEntered moves the controller to its active
 * state, and every other event is ignored.
 */
#include "controllers/MappingSelectedDeviceMappingControllerInactiveState.h"

#include "controllers/MappingSelectedDeviceMappingController.h"

StateResult MappingSelectedDeviceMappingControllerInactiveState::processEvent(std::shared_ptr<Event> event) {
    if (event->getSignal() == MappingModeEntered)
        return StateResult(ActionTransition, MappingSelectedDeviceMappingController::ACTIVE_STATE);
    return StateResult(ActionNone);
}
