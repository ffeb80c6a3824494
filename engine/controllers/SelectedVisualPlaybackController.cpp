/*
 * Drives the programming-page preview through the PlaybackController engine. The active state
 * calls the selection and browser methods here, and each one queues a SetPlaybackCommand that
 * pairs the visual with a destination-rectangle calculator. The engine hands frames back through
 * handleFrame and handleBlackFrame, which send them as VisualPreviewFrame events. Two atomic flags
 * tie the calls together: showingCue marks that the preview holds a cue, so cueUnselected leaves a
 * browser pick alone. endReported marks that Stop was posted after an end the user did not ask
 * for, so updateState and reportStateAfterEnd can post the real play state again.
 */
#include "controllers/SelectedVisualPlaybackController.h"

#include <cmath>
#include <cstring>

#include "controllers/SelectedVisualPlaybackControllerActiveState.h"
#include "controllers/SelectedVisualPlaybackControllerInactiveState.h"
#include "core/EventBus.h"
#include "core/FileSystemService.h"
#include "playback/FrameReadyEvent.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "model/InternalVideoFile.h"
#include "model/PatternFile.h"
#include "model/SystemVideoFile.h"
#include "playback/ForcedZoneDestinationRectangleCalculator.h"
#include "playback/MaximumAspectRatioDestinationRectangleCalculator.h"
#include "playback/PreviewSizeDestinationRectangleCalculator.h"
#include "playback/commands/ChangePlaybackFullLayerOccupiedCommand.h"
#include "playback/commands/ChangePlaybackMixingSettingsCommand.h"
#include "playback/commands/ChangePlaybackVisualSettingsCommand.h"
#include "playback/commands/PlaybackSeekCommand.h"
#include "playback/commands/SetPlaybackCommand.h"
#include "services/FFmpegServiceWrapper.h"
#include "services/ImageServiceWrapper.h"
#include "services/TrellScriptServiceWrapper.h"

namespace {

// getSubscribedSignals derives the count from this array's size, so a signal added here is counted
// without further change.
Signal kPreviewSignals[] = {ProgrammingModeEntered,  ProgrammingModeLeft,      VisualPreviewPlayCommand,
                            VisualPreviewSeekStart,  VisualPreviewSeek,        VisualPreviewSeekEnd,
                            VisualPreviewResized,    SequenceSelected,         CuesSizeChanged,
                            CuesRemovedFromSequence, SelectedCuesChanged,      CueSelectionCleared,
                            CueVisualSettingsChanged, CueMixingSettingsChanged, InternalVideoSelected,
                            PatternSelected,         SystemVideoSelected,      ApplicationClosing,
                            ProjectClosing,          ProjectLoaded,            CueFullLayerChanged,
                            SetFrameRate,            CueEffectSettingsChanged};

// The process-wide service manager; callers here check each service it hands back before using it.
ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

// Videos play 16 cells a second in the preview.
int videoCells(long durationMs) {
    // 16 cells per second: 2500 ms gives 40 cells, and 70 ms gives 1.12, truncated to 1.
    double cells = std::trunc(static_cast<double>(durationMs) * 2.0 * 8.0 / 1000.0);
    // Zero or negative durations give no cells.
    if (!(cells > 0.0)) return 0;
    // Caps the count at the largest int so the cast cannot overflow on a huge duration.
    return cells > 2147483647.0 ? 2147483647 : static_cast<int>(cells);
}

// Scripts run 8 cells a second; one that reports no length gets 32 cells.
int patternCells(int durationMs) {
    // Zero is the script's "no length", shown as 32 cells, which is 4 s at 8 cells a second.
    if (durationMs == 0) return 32;
    // 5000 ms gives 40 cells; 100 ms gives 0.8, truncated to 0, as do negative lengths.
    double cells = std::trunc(static_cast<double>(durationMs) * 8.0 / 1000.0);
    return cells > 0.0 ? static_cast<int>(cells) : 0;
}

}  // namespace

SelectedVisualPlaybackController::SelectedVisualPlaybackController(int width, int height)
    : PlaybackController(width, height, INACTIVE_STATE, -1) {
    // A visual shown first loops, which is the play state updateState goes back to.
    playState = PLAY_STATE_LOOP;
    addState(INACTIVE_STATE, std::make_shared<SelectedVisualPlaybackControllerInactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<SelectedVisualPlaybackControllerActiveState>(this));
}

SelectedVisualPlaybackController::~SelectedVisualPlaybackController() {
    // Stops the engine thread before joining the stopped engines.
    stopEngineThread();
    joinStoppedEngines();
}

Signal* SelectedVisualPlaybackController::getSubscribedSignals() {
    subscribedSignalsCount = static_cast<int>(sizeof kPreviewSignals / sizeof kPreviewSignals[0]);
    return kPreviewSignals;
}

void SelectedVisualPlaybackController::handleFrame(std::shared_ptr<Frame> frame) {
    if (frame) framesShown = true;
    // Without a frame, the event carries the output size that keeps the aspect ratio.
    int width = attributes->getAspectRatioPreservedWidth();
    int height = attributes->getAspectRatioPreservedHeight();
    if (frame) {
        // The visual at the size it is drawn, not the whole output.
        const CRect& drawn = frame->getDestinationRectangle();
        // A drawn rectangle from 40 to 280 gives a width of 240.
        width = drawn.right - drawn.left;
        height = drawn.bottom - drawn.top;
    }
    sendFrameReadyEvent(VisualPreviewFrame, frame, width, height);
}

void SelectedVisualPlaybackController::handleBlackFrame(int durationInCells) {
    sendBlackFrameEvent(VisualPreviewFrame, durationInCells);
    // Only an end the user did not ask for, once: a stop shows on its own button.
    if (blackAfterShownFrames() && getPlayState() == PLAY_STATE_PLAY) {
        // Set before the post, so the next updateState or reportStateAfterEnd posts the real play
        // state once.
        endReported = true;
        postPlayState(VisualPreviewPlayState, PLAY_STATE_STOP);
    }
}

void SelectedVisualPlaybackController::cueSelected(int64_t id) {
    // An id not in the sequence gives no element, which clears the preview.
    showingCue = true;
    queuePlaybackCommand(std::make_shared<SetPlaybackCommand>(
        this, getVisualPositionElementById(id), std::make_shared<MaximumAspectRatioDestinationRectangleCalculator>(attributes)));
}

void SelectedVisualPlaybackController::cueUnselected() {
    // exchange reads and clears the flag in one step: only a shown cue is taken away, and a
    // repeated unselect does nothing.
    if (!showingCue.exchange(false)) return;
    // An empty playback clears the preview.
    queuePlaybackCommand(std::make_shared<SetPlaybackCommand>(this, std::shared_ptr<Playback>()));
}

void SelectedVisualPlaybackController::cueSizeChanged(int64_t id) {
    // Rebuilds the tree at the new size through cueSelected, only while something is playing.
    if (getPlayback()) cueSelected(id);
}

template <typename Element>
void SelectedVisualPlaybackController::previewVideo(const std::string& path, const std::string& elementName) {
    long duration = 0;
    int width = 0;
    int height = 0;
    std::unique_ptr<Element> element;
    std::shared_ptr<FFmpegServiceWrapper> video = services().getFFmpegService();
    std::shared_ptr<ImageServiceWrapper> images = services().getImageService();
    // The file is probed as a video first; its reported width and height feed the calculator
    // below.
    if (video && video->getBasicInfo(path.c_str(), duration, width, height)) {
        element.reset(new Element(elementName));
        element->setStartCell(0);
        // A video lasts its own length in cells, as in videoCells.
        element->setDurationInCells(videoCells(duration));
    } else if (images && images->getImageSize(path.c_str(), width, height)) {
        // A still image.
        element.reset(new Element(elementName));
        element->setStartCell(0);
        // A still image gets zero cells.
        element->setDurationInCells(0);
    } else {
        return;  // neither a video nor an image: the previous preview stays
    }
    // The command builds the tree now; the element is not needed after.
    showingCue = false;
    queuePlaybackCommand(std::make_shared<SetPlaybackCommand>(
        this, element.get(), std::make_shared<ForcedZoneDestinationRectangleCalculator>(attributes, width, height)));
}

void SelectedVisualPlaybackController::selectedInternalVideo(const std::string& name) {
    std::shared_ptr<FileSystemService> files = services().getFileSystemService();
    // Without a file system service, the name alone is used as the path.
    std::string folder = files ? files->getVideosPathStr() : std::string();
    previewVideo<InternalVideoFile>(folder + name, name);
}

void SelectedVisualPlaybackController::selectedSystemVideo(const std::string& path) {
    previewVideo<SystemVideoFile>(path, path);
}

void SelectedVisualPlaybackController::selectedPattern(const std::string& name) {
    std::unique_ptr<PatternFile> element(new PatternFile(name));
    std::shared_ptr<TrellScriptServiceWrapper> scripts = services().getTrellScriptService();
    // The script is loaded at the preview's output size; when this fails, the pattern is still
    // shown with its default length.
    void* context = scripts ? scripts->loadScriptByName(name, attributes->getWidth(), attributes->getHeight()) : nullptr;
    if (context) {
        // Initialised at time zero before its length and text support are read.
        scripts->initScriptWithTime(context, 0);
        element->setDurationInCells(patternCells(scripts->getDuration(context)));
        bool text = scripts->getSupportText(context) != 0;
        element->getPatternSettings().setTextSupported(text);
        // A pattern that supports text gets a sample text so it has something to draw.
        if (text) element->getPatternSettings().setText("Lumivane");
        // Only read for its length and text support: the tree loads its own.
        scripts->releseScript(context);
    }
    element->setStartCell(0);
    showingCue = false;
    queuePlaybackCommand(std::make_shared<SetPlaybackCommand>(
        this, element.get(), std::make_shared<PreviewSizeDestinationRectangleCalculator>(attributes)));
}

void SelectedVisualPlaybackController::updateState() {
    // A pause is undone: any pending end report is dropped, the engine loops, and the buttons are
    // told LOOP.
    if (isPaused()) {
        endReported = false;
        changePlayState(PLAY_STATE_LOOP);
        postPlayState(VisualPreviewPlayState, PLAY_STATE_LOOP);
        return;
    }
    reportStateAfterEnd();
}

void SelectedVisualPlaybackController::reportStateAfterEnd() {
    // The flag is cleared as it is read, so each end brings only one report.
    if (endReported.exchange(false)) postPlayState(VisualPreviewPlayState, getPlayState());
}
