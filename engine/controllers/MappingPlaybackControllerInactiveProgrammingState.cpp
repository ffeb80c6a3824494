#include "controllers/MappingPlaybackControllerInactiveProgrammingState.h"

#include "controllers/MappingPlaybackController.h"
#include "core/EventBus.h"

StateResult MappingPlaybackControllerInactiveProgrammingState::processEvent(std::shared_ptr<Event> event) {
    typedef MappingPlaybackController C;
    MappingPlaybackController* controller = owner;
    switch (event->getSignal()) {
    case EnterState:
        controller->stop();
        return StateResult(ActionNone);
    case MappingModeEntered:
        // The performance controllers wake first (this one passes to state 2
        // with them), then the same entry takes it on to the relayed output.
        controller->afterUnlock([controller, event] {
            EventBus::Instance().postSignal(PerformanceModeEntered);
            controller->receiveEvent(event);
        });
        return StateResult(ActionNone);
    case PerformanceModeEntered:
        return StateResult(ActionTransition, C::INACTIVE_PERFORMANCE_STATE);
    case TestPatternCommand:
        controller->queueOutputSize(event);
        controller->executeCommands();
        return StateResult(ActionNone);
    default:
        return StateResult(ActionNone);
    }
}
