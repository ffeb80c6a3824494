/*
 * Relays the performance engine's frames to the mapping previews and keeps the performance output
 * sized for this controller. The pattern keys go back to the test patterns from either end.
 */
#include "controllers/MappingPlaybackPlayingPerformanceOutputState.h"

#include "controllers/MappingPlaybackController.h"
#include "playback/FrameReadyEvent.h"

StateResult MappingPlaybackPlayingPerformanceOutputState::processEvent(std::shared_ptr<Event> event) {
    typedef MappingPlaybackController C;
    MappingPlaybackController* controller = owner;
    const StateResult stay(ActionNone);
    switch (event->getSignal()) {
    case EnterState: {
        auto attributes = controller->getPlaybackAttributes();
        // The size is posted only after the lock is released, because it reaches the performance
        // controllers.
        controller->postAfterUnlock(std::make_shared<GenericPairEvent<int, int>>(
            PerformanceOutputResized, attributes->getWidth(), attributes->getHeight()));
        return stay;
    }
    case TestPatternCommand:
        // The size goes to the performance output and is also delegated, so ACTIVE_STATE queues
        // the same size for this controller's engine.
        if (auto e = std::dynamic_pointer_cast<GenericPairEvent<int, int>>(event))
            controller->postAfterUnlock(std::make_shared<GenericPairEvent<int, int>>(
                PerformanceOutputResized, e->getFirst(), e->getSecond()));
        return StateResult(ActionDelegate, C::ACTIVE_STATE);
    case PreviousPattern:
        // PreviousPattern starts from the last pattern and NextPattern from the first, mirroring
        // how stepping past either end left the pattern state.
        controller->setPatternIndex(C::PatternCount - 1);
        return StateResult(ActionTransition, C::PLAYING_PATTERN_STATE);
    case NextPattern:
        controller->setPatternIndex(0);
        return StateResult(ActionTransition, C::PLAYING_PATTERN_STATE);
    case PerformanceOutputFrame:
        // On the performance engine's thread.
        if (auto frame = std::dynamic_pointer_cast<FrameReadyEvent>(event)) {
            // Pending commands, such as a queued output size, run on this thread before each frame
            // is relayed.
            controller->executeCommands();
            controller->relayFrame(*frame);
        }
        return stay;
    default:
        return StateResult(ActionDelegate, C::ACTIVE_STATE);
    }
}
