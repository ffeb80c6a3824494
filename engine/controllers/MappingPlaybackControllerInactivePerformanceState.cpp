/*
 * Handles the state for performance mode while mapping mode is off. Entering it stops playback,
 * and entering mapping mode switches to relaying the performance output.
 */
#include "controllers/MappingPlaybackControllerInactivePerformanceState.h"

#include "controllers/MappingPlaybackController.h"

StateResult MappingPlaybackControllerInactivePerformanceState::processEvent(std::shared_ptr<Event> event) {
    typedef MappingPlaybackController C;
    switch (event->getSignal()) {
    case EnterState:
        owner->stop();
        return StateResult(ActionNone);
    case MappingModeEntered:
        return StateResult(ActionTransition, C::PLAYING_PERFORMANCE_OUTPUT_STATE);
    case ProgrammingModeEntered:
        return StateResult(ActionTransition, C::INACTIVE_PROGRAMMING_STATE);
    case TestPatternCommand:
        owner->queueOutputSize(event);
        // There is no engine playing in this state, so the queued resize is executed at once
        // rather than left waiting.
        owner->executeCommands();
        return StateResult(ActionNone);
    default:
        return StateResult(ActionNone);
    }
}
