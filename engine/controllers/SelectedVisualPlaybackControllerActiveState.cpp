#include "controllers/SelectedVisualPlaybackControllerActiveState.h"

#include <cmath>
#include <string>

#include "controllers/ControllerEvents.h"
#include "controllers/SelectedVisualPlaybackController.h"
#include "playback/commands/ChangeFramerateCommand.h"

namespace {

using ControllerEvents::as;

typedef GenericListEvent<long long> IdListEvent;

const PlaybackController::PreviewTransportSignals kVisualPreviewTransport = {
    VisualPreviewPlayCommand, VisualPreviewSeekStart, VisualPreviewSeek, VisualPreviewSeekEnd, VisualPreviewResized};

}  // namespace

StateResult SelectedVisualPlaybackControllerActiveState::processEvent(std::shared_ptr<Event> event) {
    SelectedVisualPlaybackController* controller = owner;
    const StateResult stay(ActionNone);
    if (controller->handlePreviewTransport(event, kVisualPreviewTransport)) return stay;
    switch (event->getSignal()) {
    case EnterState:
        // No tree yet: the preview stays empty until something is selected.
        controller->start(true);
        controller->changePlayState(controller->getPlayState());
        return stay;
    case ProjectClosing:
        controller->stop();
        return stay;
    case ProjectLoaded:
        controller->getPlaybackAttributes()->calculateApectRatioPreservingSize();
        controller->start(true);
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
            if (e->getList().size() == 1)
                controller->cueSelected(e->getList().front());
            else
                controller->cueUnselected();
            controller->updateState();
        }
        return stay;
    case CuesSizeChanged:
        if (auto e = as<IdListEvent>(event))
            if (e->getList().size() == 1) controller->cueSizeChanged(e->getList().front());
        return stay;
    case CueVisualSettingsChanged:
        if (auto e = as<CueSettingsEvent>(event)) controller->cueVisualSettingsChanged(*e);
        return stay;
    case CueMixingSettingsChanged:
        if (auto e = as<CueSettingsEvent>(event)) controller->cueMixingSettingsChanged(*e);
        return stay;
    case InternalVideoSelected:
    case PatternSelected:
    case SystemVideoSelected: {
        auto e = as<GenericEvent<std::string>>(event);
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
    case CueFullLayerChanged:
        if (auto e = as<GenericIdEvent<bool>>(event)) controller->cueFullLayerOccupyChanged(e->getId(), e->getData());
        return stay;
    case SetFrameRate:
        if (auto e = as<GenericIdEvent<double>>(event))
            controller->queuePlaybackCommand(
                std::make_shared<ChangeFramerateCommand>(controller, PlaybackController::truncatedFramerate(e->getData())));
        return stay;
    default:
        return stay;
    }
}
