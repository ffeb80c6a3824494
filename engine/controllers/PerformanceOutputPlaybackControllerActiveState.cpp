/*
 * Runs the performance output while performance mode is on. Entering the state, or loading a
 * project, installs the root, raises the active flag, starts the engine thread and asks for
 * looping. An event that queueLiveOutputSettings takes goes no further. Crossfader and canvas
 * changes are not applied here: they are queued as commands, and executeCommands runs them under
 * the controller lock. Programming mode, application closing and deactivation each lead to the
 * inactive state.
 */
#include "controllers/PerformanceOutputPlaybackControllerActiveState.h"

#include "controllers/ControllerEvents.h"
#include "controllers/LiveOutputSettings.h"
#include "controllers/FinishPlaybackCommand.h"
#include "controllers/PerformanceOutputPlaybackController.h"
#include "playback/commands/ChangeBitmapPlaybackTransparencyCommand.h"
#include "playback/commands/ChangeCanvasSizeCommand.h"

using namespace ControllerEvents;

namespace {

// The root and the active flag are set before the engine starts, so its first tick already finds
// the tree. The play state comes last, so the new engine receives it as an event.
void startOutput(PerformanceOutputPlaybackController* controller) {
    controller->installRoot();
    controller->setActive(true);
    controller->start(true);
    controller->changePlayState(PLAY_STATE_LOOP);
}

}  // namespace

StateResult PerformanceOutputPlaybackControllerActiveState::processEvent(std::shared_ptr<Event> event) {
    PerformanceOutputPlaybackController* controller = owner;
    const StateResult stay(ActionNone);
    double number = 0.0;
    int width = 0, height = 0;
    if (queueLiveOutputSettings(controller, event)) return stay;
    switch (event->getSignal()) {
    case EnterState:
        startOutput(controller);
        return stay;
    case ProjectLoaded:
        // The aspect-preserving size is computed again for the new project before the output
        // restarts at that size.
        controller->getPlaybackAttributes()->calculateApectRatioPreservingSize();
        startOutput(controller);
        return stay;
    case ProjectClosing:
        // Stopping drops the engine, the tree and any queued commands, but the state stays active,
        // so the next ProjectLoaded starts the output again.
        controller->stop();
        return stay;
    case ProgrammingModeEntered:
    case ApplicationClosing:
    case DeactivatePerformance:
        return StateResult(ActionTransition, PerformanceOutputPlaybackController::INACTIVE_STATE);
    case PlaybackFinished:
        controller->queuePlaybackCommand(std::make_shared<FinishPlaybackCommand>(event->getComponentId()));
        return stay;
    case CrossfaderChanged:
        // The crossfader value becomes deck B's transparency. An event that carries no number is
        // ignored.
        if (numberOf(event, number))
            controller->queuePlaybackCommand(std::make_shared<ChangeBitmapPlaybackTransparencyCommand>(
                controller->getDeckBPlayback(), clampToInt(number)));
        return stay;
    case CanvasResized:
        // An event that carries no size is ignored.
        if (sizeOf(event, width, height))
            controller->queuePlaybackCommand(std::make_shared<ChangeCanvasSizeCommand>(controller, width, height));
        return stay;
    default:
        return stay;
    }
}
