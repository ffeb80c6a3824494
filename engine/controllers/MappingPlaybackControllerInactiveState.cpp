/*
 * Idle state the controller starts in. Entering it stops playback, and each mode entry is routed
 * to the pattern, programming or performance state.
 */
#include "controllers/MappingPlaybackControllerInactiveState.h"

#include "controllers/MappingPlaybackController.h"
#include "bitmap.h"

StateResult MappingPlaybackControllerInactiveState::processEvent(std::shared_ptr<Event> event) {
    typedef MappingPlaybackController C;
    switch (event->getSignal()) {
    case EnterState:
        owner->stop();
        return StateResult(ActionNone);
    case MappingModeEntered:
        return StateResult(ActionTransition, C::PLAYING_PATTERN_STATE);
    case ProgrammingModeEntered:
        return StateResult(ActionTransition, C::INACTIVE_PROGRAMMING_STATE);
    case PerformanceModeEntered:
        return StateResult(ActionTransition, C::INACTIVE_PERFORMANCE_STATE);
    case MappingCanvasImage:
        // A canvas image is still installed while idle, so the pattern is in place for the next
        // playback. Events that are not of the shared bitmap type are ignored.
        if (auto e = std::dynamic_pointer_cast<GenericSharedPEvent<CBitMap>>(event)) owner->installImage(e->getData());
        return StateResult(ActionNone);
    default:
        return StateResult(ActionNone);
    }
}
