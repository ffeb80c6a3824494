/*
 * Test-pattern state. The controller's own engine loops the installed pattern, while
 * PreviousPattern and NextPattern step patternIndex within 0..PatternCount-1 and announce each new
 * index. Stepping past either end stops the engine and hands over to the performance output once
 * the lock is released. Image, canvas-size and frame-rate changes go through the playback command
 * queue, and signals not handled here are delegated to ACTIVE_STATE.
 */
#include "controllers/MappingPlaybackPlayingPatternState.h"

#include "bitmap.h"
#include "controllers/ControllerEvents.h"
#include "controllers/MappingPlaybackController.h"
#include "controllers/SendPaternImageCommand.h"
#include "controllers/StopPerformanceOutputCommand.h"
#include "core/EventBus.h"
#include "playback/commands/ChangeCanvasSizeCommand.h"
#include "playback/commands/ChangeFramerateCommand.h"

using namespace ControllerEvents;

namespace {

// Past either end of the patterns: the performance output, which is woken
// once this controller's lock is released.
StateResult toPerformanceOutput(MappingPlaybackController* controller) {
    // The engine stops at once, under the lock. The PerformanceModeEntered post and the move to
    // the relayed output wait for runDeferred, which is why this returns ActionNone instead of a
    // transition.
    typedef MappingPlaybackController C;
    controller->stop();
    controller->afterUnlock([controller] {
        EventBus::Instance().postSignal(PerformanceModeEntered);
        // If the machine has left the pattern state before this runs, transitionIf leaves it where
        // it is.
        controller->transitionIf(C::PLAYING_PATTERN_STATE, C::PLAYING_PERFORMANCE_OUTPUT_STATE);
    });
    return StateResult(ActionNone);
}

}  // namespace

StateResult MappingPlaybackPlayingPatternState::processEvent(std::shared_ptr<Event> event) {
    typedef MappingPlaybackController C;
    MappingPlaybackController* controller = owner;
    const StateResult stay(ActionNone);
    int width = 0, height = 0;
    double number = 0.0;
    switch (event->getSignal()) {
    case EnterState:
        // The performance output goes off outside this controller's lock,
        // before the test pattern's first frame.
        controller->afterUnlock([] { StopPerformanceOutputCommand().execute(); });
        // Each entry restarts the engine, sets it to loop and announces the current index. The
        // index can have been set by the performance-output state just before the transition.
        controller->start(true);
        controller->changePlayState(PLAY_STATE_LOOP);
        controller->postPatternChanged();
        return stay;
    case ExitState:
        controller->stop();
        return stay;
    case MappingCanvasImage:
        if (auto e = as<GenericSharedPEvent<CBitMap>>(event)) {
            controller->installImage(e->getData());
            // The send command is queued after the playback is set, so the new image is the one
            // sent to the mapping output.
            controller->queuePlaybackCommand(std::make_shared<SendPaternImageCommand>(controller));
        }
        return stay;
    case PreviousPattern:
        // With PatternCount 3 the indices are 0, 1 and 2. PreviousPattern at 0 or NextPattern at 2
        // leaves for the performance output instead of stepping.
        if (controller->getPatternIndex() > 0) {
            controller->setPatternIndex(controller->getPatternIndex() - 1);
            controller->postPatternChanged();
            return stay;
        }
        return toPerformanceOutput(controller);
    case NextPattern:
        if (controller->getPatternIndex() < C::PatternCount - 1) {
            controller->setPatternIndex(controller->getPatternIndex() + 1);
            controller->postPatternChanged();
            return stay;
        }
        return toPerformanceOutput(controller);
    case CanvasResized:
        // The canvas size is queued only when the event yields both dimensions, and the pattern is
        // then re-announced.
        if (sizeOf(event, width, height)) {
            controller->queuePlaybackCommand(std::make_shared<ChangeCanvasSizeCommand>(controller, width, height));
            controller->postPatternChanged();
        }
        return stay;
    case ProjectClosing:
        // Closing a project stops only the engine thread; the state stays the same. ProjectLoaded
        // restarts the thread and sets it back to loop.
        controller->stopEngineThread();
        return stay;
    case ProjectLoaded:
        controller->startEngineThread(true);
        controller->changePlayState(PLAY_STATE_LOOP);
        return stay;
    case SetFrameRate:
        // The rate is passed through truncatedFramerate before the command is queued. If the event
        // carries no number, nothing is queued.
        if (numberOf(event, number))
            controller->queuePlaybackCommand(
                std::make_shared<ChangeFramerateCommand>(controller, PlaybackController::truncatedFramerate(number)));
        return stay;
    default:
        // Anything else, including leaving mapping mode and test-pattern sizes, is handled by
        // ACTIVE_STATE.
        return StateResult(ActionDelegate, C::ACTIVE_STATE);
    }
}
