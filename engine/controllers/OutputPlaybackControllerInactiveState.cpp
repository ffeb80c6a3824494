#include "controllers/OutputPlaybackControllerInactiveState.h"

#include "controllers/OutputPlaybackController.h"

StateResult OutputPlaybackControllerInactiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        owner->stop();
        return StateResult(ActionNone);
    case ProgrammingModeEntered:
        return StateResult(ActionTransition, OutputPlaybackController::ACTIVE_STATE);
    default:
        return StateResult(ActionNone);
    }
}
