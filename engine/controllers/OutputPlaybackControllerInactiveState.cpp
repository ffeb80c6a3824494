/*
 * Keeps the output controller idle outside programming mode: entering the state stops playback,
 * grid geometry is still recorded, and ProgrammingModeEntered switches to the active state.
 */
#include "controllers/OutputPlaybackControllerInactiveState.h"

#include "controllers/OutputPlaybackController.h"
#include "model/VisualDimension.h"

StateResult OutputPlaybackControllerInactiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        // Runs on every entry into this state, including leaving programming mode, so output stops
        // at once.
        owner->stop();
        return StateResult(ActionNone);
    case SequenceGridDimensions:
        // The grid may report its geometry before programming mode is entered.
        if (auto e = std::dynamic_pointer_cast<GenericEvent<VisualDimension>>(event)) owner->setDimension(e->getData());
        return StateResult(ActionNone);
    case ProgrammingModeEntered:
        return StateResult(ActionTransition, OutputPlaybackController::ACTIVE_STATE);
    default:
        return StateResult(ActionNone);
    }
}
