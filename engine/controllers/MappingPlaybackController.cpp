/*
 * Mapping mode's LED output controller: a six-state machine built on the playback controller base.
 * Incoming events go through the base class's receiveEvent to the current state's handler, and
 * then runDeferred drains the actions that handlers queued. Handlers call afterUnlock or
 * postAfterUnlock while the controller lock is held; the queued work (posts, follow-up
 * transitions, re-sent events) runs only after the lock is released. transitionIf lets such
 * deferred work move the machine only if no other event has moved it in the meantime. Images,
 * output sizes and frame-rate changes reach the engine as queued playback commands.
 */
#include "controllers/MappingPlaybackController.h"

#include "controllers/ControllerEvents.h"
#include "controllers/MappingPlaybackControllerActiveState.h"
#include "controllers/MappingPlaybackControllerInactivePerformanceState.h"
#include "controllers/MappingPlaybackControllerInactiveProgrammingState.h"
#include "controllers/MappingPlaybackControllerInactiveState.h"
#include "controllers/MappingPlaybackPlayingPatternState.h"
#include "controllers/MappingPlaybackPlayingPerformanceOutputState.h"
#include "controllers/SendPaternImageCommand.h"
#include "core/EventBus.h"
#include "playback/BitmapPlayback.h"
#include "playback/commands/ChangePlaybackOutputSizeCommand.h"
#include "playback/commands/SetPlaybackCommand.h"

namespace {

// The signals this controller subscribes to. getSubscribedSignals derives the count from the array
// size, so adding an entry needs no other change.
const Signal kMappingSignals[] = {MappingModeEntered,     MappingModeLeft,  PerformanceModeEntered, PerformanceModeLeft,
                                  ProgrammingModeEntered, ProgrammingModeLeft, CanvasResized,       MappingCanvasImage,
                                  ApplicationClosing,     ProjectClosing,   ProjectLoaded,          PerformanceOutputFrame,
                                  PreviousPattern,        NextPattern,      TestPatternCommand,     SetFrameRate};

}  // namespace

// The machine starts in INACTIVE_STATE. Each state object is given this controller as its owner.
MappingPlaybackController::MappingPlaybackController(int width, int height)
    : PlaybackController(width, height, INACTIVE_STATE, -1) {
    addState(INACTIVE_STATE, std::make_shared<MappingPlaybackControllerInactiveState>(this));
    addState(INACTIVE_PROGRAMMING_STATE, std::make_shared<MappingPlaybackControllerInactiveProgrammingState>(this));
    addState(INACTIVE_PERFORMANCE_STATE, std::make_shared<MappingPlaybackControllerInactivePerformanceState>(this));
    addState(ACTIVE_STATE, std::make_shared<MappingPlaybackControllerActiveState>(this));
    addState(PLAYING_PATTERN_STATE, std::make_shared<MappingPlaybackPlayingPatternState>(this));
    addState(PLAYING_PERFORMANCE_OUTPUT_STATE, std::make_shared<MappingPlaybackPlayingPerformanceOutputState>(this));
}

// The current state's exit handler runs last, after the engine thread is stopped and its engines
// are joined. For example, leaving PLAYING_PATTERN_STATE calls stop().
MappingPlaybackController::~MappingPlaybackController() {
    stopEngineThread();
    joinStoppedEngines();
    exitCurrentState();
}

Signal* MappingPlaybackController::getSubscribedSignals() {
    // sizeof of the whole array divided by the size of one entry gives the number of entries.
    subscribedSignalsCount = static_cast<int>(sizeof kMappingSignals / sizeof kMappingSignals[0]);
    return const_cast<Signal*>(kMappingSignals);
}

void MappingPlaybackController::receiveEvent(std::shared_ptr<Event> event) {
    // The base class dispatches to the state handlers. Anything they deferred runs only once that
    // dispatch has returned.
    PlaybackController::receiveEvent(event);
    runDeferred();
}

void MappingPlaybackController::runDeferred() {
    // On a thread that still holds the lock, nothing runs here. The queue is left for a caller
    // that is outside the lock.
    if (ControllerLock::heldByThisThread()) return;
    // This loops until the queue stays empty, because an action can queue more. For example, the
    // programming state's action calls receiveEvent again, and transitionIf drains the queue
    // itself.
    for (;;) {
        std::vector<std::function<void()>> actions;
        {
            ControllerLock held(*this);
            // The whole batch is taken under the lock and the shared vector is left empty. The
            // actions then run without the lock held.
            actions.swap(deferred);
        }
        if (actions.empty()) return;
        for (auto& action : actions) action();
    }
}

void MappingPlaybackController::afterUnlock(std::function<void()> action) {
    // The append happens under the same lock as runDeferred's swap, so an action queued from
    // another thread is either in the current batch or in the next one.
    ControllerLock held(*this);
    deferred.push_back(std::move(action));
}

void MappingPlaybackController::postAfterUnlock(const std::shared_ptr<Event>& event) {
    // The lambda holds a shared_ptr to the event, which keeps the event alive until it is posted.
    afterUnlock([event] { EventBus::Instance().postEvent(event); });
}

// The state check and the transition happen under one lock, so a state reached in the meantime
// (for example INACTIVE_STATE after mapping mode was left) is not overridden. The engine join and
// the deferred actions happen after the lock is released.
void MappingPlaybackController::transitionIf(int from, int to) {
    {
        ControllerLock held(*this);
        if (getCurrentStateID() == from) transition(to);
    }
    joinStoppedEngines();
    runDeferred();
}

void MappingPlaybackController::handleFrame(std::shared_ptr<Frame> frame) {
    sendBitmapToTrellNetOutput(frame);
    updateFps();
}

void MappingPlaybackController::installImage(const std::shared_ptr<CBitMap>& bitmap) {
    // The bitmap is wrapped in a playback that uses this controller's attributes. It is installed
    // through the command queue, so it only takes effect when queued commands are executed.
    auto image = std::make_shared<BitmapPlayback>(attributes);
    image->setBitMap(bitmap);
    queuePlaybackCommand(std::make_shared<SetPlaybackCommand>(this, std::shared_ptr<Playback>(image)));
}

void MappingPlaybackController::sendPatternImage() {
    std::shared_ptr<Playback> tree = getPlayback();
    // Until a playback has been installed there is no frame to send, and nothing is posted.
    if (!tree) return;
    sendFrameReadyEvent(MappingOutputFrame, tree->getFrame(), attributes->getCanvasWidth(),
                        attributes->getCanvasHeight());
}

void MappingPlaybackController::relayFrame(const FrameReadyEvent& frame) {
    // The performance frame is re-posted as SelectedDeviceOutputFrame. Bitmap, position, duration,
    // cell, component id and beat times are kept, and the fifth argument is set to 1.
    EventBus::Instance().postEvent(std::make_shared<FrameReadyEvent>(
        SelectedDeviceOutputFrame, frame.getBitMap(), frame.getPosition(), frame.getDuration(), 1,
        frame.getPositionCell(), frame.getComponentId(), frame.getTimesInBeats()));
}

void MappingPlaybackController::queueOutputSize(const std::shared_ptr<Event>& event) {
    // A resize command is queued only when the event yields the width and height pair. Otherwise
    // the zero defaults are discarded.
    int width = 0, height = 0;
    if (ControllerEvents::pairOf(event, width, height))
        queuePlaybackCommand(std::make_shared<ChangePlaybackOutputSizeCommand>(this, width, height));
}

void MappingPlaybackController::postPatternChanged() {
    // The current patternIndex is posted as TestPatternChanged, and only after the lock is
    // released.
    postAfterUnlock(std::make_shared<GenericEvent<unsigned int>>(TestPatternChanged,
                                                                 static_cast<unsigned int>(patternIndex)));
}
