/*
 * Plays the sequence being programmed and reports each frame to the output, the preview and the
 * grid cursor. The engine thread calls handleFrame or handleBlackFrame for every frame; each frame
 * goes to the LED output and to the preview, and its position becomes a grid cell number for the
 * cursor. Edits made to the sequence arrive from the active state as calls that each queue one
 * playback command per cue. cursorLock guards lastCursorCell and dimension, which the engine
 * thread reads while the GUI thread sets the grid geometry. The controller starts in its inactive
 * state, and each of its two states is registered in the constructor.
 */
#include "controllers/OutputPlaybackController.h"

#include "controllers/OutputPlaybackControllerActiveState.h"
#include "controllers/OutputPlaybackControllerInactiveState.h"
#include "core/EventBus.h"
#include "playback/FrameReadyEvent.h"
#include "core/PendingClose.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/Sequence.h"
#include "model/VisualPositionElement.h"
#include "playback/ZoneDestinationRectangleCalculator.h"
#include "playback/commands/AddToPlaybackCommand.h"
#include "playback/commands/ChangePlaybackFullLayerOccupiedCommand.h"
#include "playback/commands/ChangePlaybackMixingSettingsCommand.h"
#include "playback/commands/ChangePlaybackPositionCommand.h"
#include "playback/commands/ChangePlaybackSizeCommand.h"
#include "playback/commands/ChangePlaybackVisualSettingsCommand.h"
#include "playback/commands/EnablePlaybackCommand.h"
#include "playback/commands/PlaybackSeekCommand.h"
#include "playback/commands/RemoveFromPlaybackCommand.h"
#include "playback/commands/SetPlaybackCommand.h"
#include "services/FFmpegServiceWrapper.h"
#include "core/HostFunctions.h"

#include <cstring>

namespace {

// The subscription count is taken from this array's size in getSubscribedSignals, so a signal
// added here needs no other count changed.
Signal kOutputSignals[] = {ProgrammingModeEntered, ProgrammingModeLeft,    OutputPreviewPlayCommand,
                           OutputPreviewSeekStart, OutputPreviewSeek,      OutputPreviewSeekEnd,
                           OutputPreviewResized,   SequenceSelected,       CuesAdded,
                           CuesMovedInSequence,    CuesSizeChanged,        CuesRemovedFromSequence,
                           CueVisualSettingsChanged, CueMixingSettingsChanged, LayerEnabledChanged,
                           ApplicationClosing,     SequenceGridDimensions, ProjectClosing,
                           ProjectLoaded,          CueFullLayerChanged,    SetFrameRate,
                           CueEffectSettingsChanged};

// Gives -1 when the element or its layer is missing; that value is passed on to the playback
// commands as the layer id.
int64_t layerIdOf(VisualPositionElement* element) {
    Layer* layer = element ? element->getLayer() : nullptr;
    return layer ? layer->getId() : -1;
}

}  // namespace

OutputPlaybackController::OutputPlaybackController(int width, int height)
    : PlaybackController(width, height, INACTIVE_STATE, -1) {
    addState(INACTIVE_STATE, std::make_shared<OutputPlaybackControllerInactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<OutputPlaybackControllerActiveState>(this));
}

OutputPlaybackController::~OutputPlaybackController() {
    // The engine calls back into this object: it must end before the members go.
    stopEngineThread();
    // The engine is joined only after it has been told to stop; the destructor waits here until it
    // has ended.
    joinStoppedEngines();
}

Signal* OutputPlaybackController::getSubscribedSignals() {
    subscribedSignalsCount = static_cast<int>(sizeof kOutputSignals / sizeof kOutputSignals[0]);
    return kOutputSignals;
}

void OutputPlaybackController::handleFrame(std::shared_ptr<Frame> frame) {
    framesShown = true;
    sendBitmapToTrellNetOutput(frame);
    sendFrameReadyEvent(OutputPreviewFrame, frame, attributes->getAspectRatioPreservedWidth(),
                        attributes->getAspectRatioPreservedHeight());
    // A frame without a bitmap counts as position 0.
    int cell = frame && frame->getBitMap() ? frame->getPosition() : 0;
    int cellNumber;
    {
        ScopedLock scoped(&cursorLock);
        int divider = dimension.getCellNumberDivider();
        // The cell is divided down to a grid cell and made one-based: with a divider of 4,
        // position 10 gives 10 / 4 = 2, so cell number 3. A divider of 0 uses the position as is,
        // avoiding a division by zero.
        cellNumber = (divider != 0 ? cell / divider : cell) + 1;
    }
    // Called after the block because moveCursor takes cursorLock itself.
    moveCursor(cellNumber, cell);
    updateFps();
}

void OutputPlaybackController::handleBlackFrame(int durationInCells) {
    sendBitmapToTrellNetOutput(nullptr);
    sendBlackFrameEvent(OutputPreviewFrame, durationInCells);
    // A black frame puts the cursor back on the first cell.
    moveCursor(1, 0);
    // Once per end, not every black frame: the buttons then show a stopped output.
    if (blackAfterShownFrames()) reportPlayState(PLAY_STATE_STOP);
    updateFps();
}

void OutputPlaybackController::reportPlayState(PlayStates state) { postPlayState(OutputPreviewPlayState, state); }

void OutputPlaybackController::projectReloaded() {
    {
        ControllerLock held(*this);
        // The state is written under the controller lock and reported only after that lock is
        // released.
        playState = PLAY_STATE_STOP;
    }
    reportPlayState(PLAY_STATE_STOP);
}

void OutputPlaybackController::moveCursor(int cellNumber, int cell) {
    int x;
    {
        ScopedLock scoped(&cursorLock);
        // Frames within the same grid cell post nothing, so the bus sees one cursor event per cell
        // rather than one per frame.
        if (cellNumber == lastCursorCell) return;
        lastCursorCell = cellNumber;
        // The cursor position is in pixels: cell number 3 with a cell width of 20 gives x = 60.
        x = cellNumber * dimension.getCellWidth();
    }
    // Posted without the cursor lock: the grid may answer on this thread.
    EventBus& bus = EventBus::Instance();
    bus.postEvent(std::make_shared<GenericEvent<int>>(PlaybackCursorMoved, x));
    // The second event carries the raw frame position, not the divided cell number.
    bus.postEvent(std::make_shared<GenericEvent<int>>(PlaybackCell, cell));
}

void OutputPlaybackController::setDimension(const VisualDimension& newDimension) {
    ScopedLock scoped(&cursorLock);
    dimension = newDimension;
}

void OutputPlaybackController::sequenceSelected() {
    std::shared_ptr<Application> application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    Sequence* sequence = application ? application->getProgrammingCue() : nullptr;
    // Without an application or a programming cue nothing is queued, and whatever was playing
    // stays.
    if (!sequence) return;
    // The playbacks of a whole sequence, a script compiled for each pattern:
    // long for a large one, which a closing signal stops.
    PendingClose::Stoppable stoppable;
    queuePlaybackCommand(std::make_shared<SetPlaybackCommand>(
        this, sequence, std::make_shared<ZoneDestinationRectangleCalculator>(attributes)));
}

void OutputPlaybackController::cueAdded(const std::vector<VisualPositionElement*>& elements) {
    for (VisualPositionElement* element : elements) {
        if (!element) continue;
        // Null entries are skipped; each element gets its own command carrying its layer id.
        queuePlaybackCommand(std::make_shared<AddToPlaybackCommand>(getPlayback(), element, layerIdOf(element)));
    }
}

void OutputPlaybackController::cueRemoved(const std::vector<long long>& ids) {
    // Ids are queued as given, without the look-up that moves and resizes do.
    for (long long id : ids) queuePlaybackCommand(std::make_shared<RemoveFromPlaybackCommand>(getPlayback(), id));
}

void OutputPlaybackController::cuePositionChanged(const std::vector<long long>& ids) {
    for (long long id : ids) {
        // An id that is not in the sequence any more has nothing to move.
        VisualPositionElement* element = getVisualPositionElementById(id);
        if (!element) continue;
        queuePlaybackCommand(std::make_shared<ChangePlaybackPositionCommand>(getPlayback(), id, layerIdOf(element),
                                                                             element->getStartCell()));
    }
}

void OutputPlaybackController::cueSizeChanged(const std::vector<long long>& ids) {
    for (long long id : ids) {
        VisualPositionElement* element = getVisualPositionElementById(id);
        if (!element) continue;
        // The start cell goes with the new duration, since a resize can move the start as well as
        // the length.
        queuePlaybackCommand(std::make_shared<ChangePlaybackSizeCommand>(getPlayback(), id, element->getStartCell(),
                                                                         element->getDurationInCells()));
    }
}

void OutputPlaybackController::enableLayer(int64_t layerId, bool enabled) {
    // The layer id is passed through unchecked; the command decides what an unknown layer means.
    queuePlaybackCommand(std::make_shared<EnablePlaybackCommand>(this, layerId, enabled));
}
