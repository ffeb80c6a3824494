/*
 * Handles the output controller while programming mode is on. Preview transport events go to the
 * shared preview handler first; the rest follow sequence edits and turn them into controller calls
 * that queue playback commands. Leaving programming mode or closing the application returns to the
 * inactive state.
 */
#include "controllers/OutputPlaybackControllerActiveState.h"


#include "controllers/ControllerEvents.h"
#include "controllers/OutputPlaybackController.h"
#include "model/VisualDimension.h"
#include "model/VisualPositionElement.h"

namespace {

using ControllerEvents::as;

typedef GenericListEvent<long long> IdListEvent;

// The output preview's own signals, so the shared preview handler in PlaybackController can tell
// this preview's transport from others.
const PlaybackController::PreviewTransportSignals kOutputPreviewTransport = {
    OutputPreviewPlayCommand, OutputPreviewSeekStart, OutputPreviewSeek, OutputPreviewSeekEnd, OutputPreviewResized};

}  // namespace

StateResult OutputPlaybackControllerActiveState::processEvent(std::shared_ptr<Event> event) {
    OutputPlaybackController* controller = owner;
    const StateResult stay(ActionNone);
    // The shared handler also consumes ProjectLoaded; the stopped state is then reset and reported
    // here.
    if (controller->handlePreviewEvent(event, kOutputPreviewTransport)) {
        if (event->getSignal() == ProjectLoaded) controller->projectReloaded();
        return stay;
    }
    switch (event->getSignal()) {
    case EnterState: {
        // The sequence is queued before the engine starts, so the first frames come from the
        // current sequence.
        controller->sequenceSelected();
        controller->start(true);
        const PlayStates kept = controller->getPlayState();
        // The kept state is applied again, so entering the mode resumes playing, pausing or
        // stopping as before.
        controller->changePlayState(kept);
        // A sequence that ended while shown plays again: its button lights again.
        if (kept != PLAY_STATE_STOP) controller->reportPlayState(kept);
        return stay;
    }
    case ProgrammingModeLeft:
    case ApplicationClosing:
        return StateResult(ActionTransition, OutputPlaybackController::INACTIVE_STATE);
    case SequenceGridDimensions:
        if (auto e = as<GenericEvent<VisualDimension>>(event)) controller->setDimension(e->getData());
        return stay;
    case SequenceSelected:
        controller->sequenceSelected();
        return stay;
    case CuesAdded:
        // Added cues come in two event shapes; both are copied into a vector of element pointers.
        if (auto e = as<GenericListPEvent<VisualPositionElement>>(event))
            controller->cueAdded(std::vector<VisualPositionElement*>(e->getList()));
        else if (auto list = as<GenericListEvent<VisualPositionElement*>>(event))
            controller->cueAdded(std::vector<VisualPositionElement*>(list->getList()));
        return stay;
    case CuesMovedInSequence:
        if (auto e = as<IdListEvent>(event)) controller->cuePositionChanged(e->getList());
        return stay;
    case CuesSizeChanged:
        if (auto e = as<IdListEvent>(event)) controller->cueSizeChanged(e->getList());
        return stay;
    case CuesRemovedFromSequence:
        if (auto e = as<IdListEvent>(event)) controller->cueRemoved(e->getList());
        return stay;
    case LayerEnabledChanged:
        if (auto e = as<GenericIdEvent<bool>>(event)) controller->enableLayer(e->getId(), e->getData());
        return stay;
    default:
        return stay;
    }
}
