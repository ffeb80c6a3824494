/*
 * Shared handler that the pattern state and the performance-output state delegate to. Leaving
 * mapping mode or closing the application returns to INACTIVE_STATE, and a test-pattern command
 * only queues an output size for the engine.
 */
#include "controllers/MappingPlaybackControllerActiveState.h"

#include "controllers/MappingPlaybackController.h"

// The common handler of the two mapping-mode states.
StateResult MappingPlaybackControllerActiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case MappingModeLeft:
    case ApplicationClosing:
        return StateResult(ActionTransition, MappingPlaybackController::INACTIVE_STATE);
    case TestPatternCommand:
        owner->queueOutputSize(event);
        return StateResult(ActionNone);
    default:
        return StateResult(ActionNone);
    }
}
