/*
 * Routes the preview's events while in programming mode. Play, seek and resize signals go first to
 * the shared preview handler, which consumes them. Cue selection, cue size and browser signals
 * become calls on the controller, and each selection or browser pick is followed by updateState.
 * Leaving programming mode or closing moves to the inactive state; every other case stays.
 */
#include "controllers/SelectedVisualPlaybackControllerActiveState.h"

#include <string>

#include "controllers/ControllerEvents.h"
#include "controllers/SelectedVisualPlaybackController.h"

namespace {

using ControllerEvents::as;

typedef GenericListEvent<long long> IdListEvent;

// The visual preview's own transport signals, given to the shared preview handler.
const PlaybackController::PreviewTransportSignals kVisualPreviewTransport = {
    VisualPreviewPlayCommand, VisualPreviewSeekStart, VisualPreviewSeek, VisualPreviewSeekEnd, VisualPreviewResized};

}  // namespace

StateResult SelectedVisualPlaybackControllerActiveState::processEvent(std::shared_ptr<Event> event) {
    SelectedVisualPlaybackController* controller = owner;
    const StateResult stay(ActionNone);
    // Transport events handled there go no further.
    if (controller->handlePreviewEvent(event, kVisualPreviewTransport)) return stay;
    switch (event->getSignal()) {
    case EnterState:
        // No tree yet: the preview stays empty until something is selected.
        controller->start(true);
        // Applies the current play state to the freshly started engine.
        controller->changePlayState(controller->getPlayState());
        // A visual that ended while shown plays again: its button lights again.
        controller->reportStateAfterEnd();
        return stay;
    case ProgrammingModeLeft:
    case ApplicationClosing:
        return StateResult(ActionTransition, SelectedVisualPlaybackController::INACTIVE_STATE);
    case SequenceSelected:
    case CueSelectionCleared:
    case CuesRemovedFromSequence:
        controller->cueUnselected();
        return stay;
    case SelectedCuesChanged:
        if (auto e = as<IdListEvent>(event)) {
            // Exactly one selected id shows that cue; none or several clear a cue preview.
            if (e->getList().size() == 1)
                controller->cueSelected(e->getList().front());
            else
                controller->cueUnselected();
            controller->updateState();
        }
        return stay;
    case CuesSizeChanged:
        // A size change redraws only when it concerns a single cue.
        if (auto e = as<IdListEvent>(event))
            if (e->getList().size() == 1) controller->cueSizeChanged(e->getList().front());
        return stay;
    case InternalVideoSelected:
    case PatternSelected:
    case SystemVideoSelected: {
        auto e = as<GenericEvent<std::string>>(event);
        // An event without a text payload is ignored.
        if (!e) return stay;
        if (event->getSignal() == InternalVideoSelected)
            controller->selectedInternalVideo(e->getData());
        else if (event->getSignal() == PatternSelected)
            controller->selectedPattern(e->getData());
        else
            controller->selectedSystemVideo(e->getData());
        controller->updateState();
        return stay;
    }
    default:
        return stay;
    }
}
