/*
 * Keeps the performance output stopped. Entering this state clears the active flag and stops the
 * engine and playback. Only the signal that performance mode was entered leads back to the active
 * state.
 */
#include "controllers/PerformanceOutputPlaybackControllerInactiveState.h"

#include "controllers/PerformanceOutputPlaybackController.h"

StateResult PerformanceOutputPlaybackControllerInactiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        owner->setActive(false);
        owner->stop();
        return StateResult(ActionNone);
    case PerformanceModeEntered:
        return StateResult(ActionTransition, PerformanceOutputPlaybackController::ACTIVE_STATE);
    default:
        return StateResult(ActionNone);
    }
}
