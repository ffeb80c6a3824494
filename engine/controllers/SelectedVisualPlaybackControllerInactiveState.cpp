/*
 * Outside programming mode, entering the state stops the engine and only ProgrammingModeEntered
 * leads on, to the active state; other signals are ignored.
 */
#include "controllers/SelectedVisualPlaybackControllerInactiveState.h"

#include "controllers/SelectedVisualPlaybackController.h"

StateResult SelectedVisualPlaybackControllerInactiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        owner->stop();
        return StateResult(ActionNone);
    case ProgrammingModeEntered:
        return StateResult(ActionTransition, SelectedVisualPlaybackController::ACTIVE_STATE);
    default:
        return StateResult(ActionNone);
    }
}
