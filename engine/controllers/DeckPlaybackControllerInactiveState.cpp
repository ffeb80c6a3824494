/*
 * Idle state of the deck playback controller. On entry it stops playback and forgets the held
 * cell. Either mode-entered signal moves the controller to its active state.
 */
#include "controllers/DeckPlaybackControllerInactiveState.h"

#include "controllers/DeckPlaybackController.h"

StateResult DeckPlaybackControllerInactiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        owner->stop();
        // The held cell is dropped on entry, so the next active phase does not start with a cell
        // from before.
        owner->forgetHeldCell();
        return StateResult(ActionNone);
    case MappingModeEntered:
    case PerformanceModeEntered:
        return StateResult(ActionTransition, DeckPlaybackController::ACTIVE_STATE);
    default:
        return StateResult(ActionNone);
    }
}
