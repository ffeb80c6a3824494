/*
 * Implements the base of the tree-playing controllers. Events reach the state machine under the
 * controller lock, and engines stopped meanwhile are joined only after that lock is released.
 * Starting replaces the engine thread. Stopping parks the engine in stoppedEngines whenever a join
 * there could deadlock or would be a self-join. Commands may be queued from any thread and run in
 * executeCommands. The frame helpers make black or scaled bitmaps with the video and blitter
 * services, then post them as FrameReadyEvents or send them to the LED output. Preview events are
 * turned into play-state changes, seeks and queued commands.
 */
#include "controllers/PlaybackController.h"

#include <cmath>
#include <cstring>

#include "BlitterServices.h"
#include "controllers/PlaybackEngineThread.h"
#include "core/EventBus.h"
#include "playback/FrameReadyEvent.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Sequence.h"
#include "controllers/ControllerEvents.h"
#include "playback/commands/ChangeFramerateCommand.h"
#include "playback/commands/ChangePlaybackFullLayerOccupiedCommand.h"
#include "playback/commands/ChangePlaybackEffectCommand.h"
#include "playback/commands/ChangePlaybackMixingSettingsCommand.h"
#include "playback/commands/ChangePlaybackOutputSizeCommand.h"
#include "playback/commands/ChangePlaybackVisualSettingsCommand.h"
#include "playback/commands/PlaybackSeekCommand.h"
#include "services/BlitterServiceWrapper.h"
#include "services/FFmpegServiceWrapper.h"
#include "services/TrellNetServiceWrapper.h"
#include "services/ZoneService.h"

namespace {

// Counts, per thread, every controller lock held, over all controllers and nested holds. A value
// of 1 inside stopEngineThread means only that method's own lock is held.
thread_local int controllerLocksHeld = 0;

ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

// A null bitmap, or one whose width or height is zero, has no area. For example, bounds with top
// equal to bottom give false.
bool hasArea(const CBitMap* bitmap) {
    return bitmap && bitmap->bounds.bottom != bitmap->bounds.top && bitmap->bounds.right != bitmap->bounds.left;
}

}  // namespace

// The count rises only once the lock is held, and the destructor lowers it before releasing, so
// the count never claims a lock the thread does not hold.
PlaybackController::ControllerLock::ControllerLock(PlaybackController& controller) : controller(controller) {
    controller.lock.enterSynchronizedBlock();
    ++controllerLocksHeld;
}

PlaybackController::ControllerLock::~ControllerLock() {
    --controllerLocksHeld;
    controller.lock.exitSynchronizedBlock();
}

// True when this thread holds any controller's lock, not only this controller's.
bool PlaybackController::ControllerLock::heldByThisThread() { return controllerLocksHeld > 0; }

// ---------------------------------------------------------------------------

PlaybackController::PlaybackController(int width, int height, int initialState, int componentId)
    : AbstractStateMachine(initialState),
      playState(PLAY_STATE_STOP),
      componentId(componentId),
      framesCounted(0),
      clock(EngineClock::createMonotonic()),
      fpsTimer(clock) {
    std::shared_ptr<Application> application = services().getApplication();
    // Without an application, the attributes start at 40 frames per second.
    int fps = application ? application->getOutputFPS() : 40;
    attributes = std::make_shared<PlaybackAttributes>(width, height, fps);
    videoService = services().getFFmpegService();
    blitterService = services().getBlitterService();
    attributes->setSize(width, height);
}

// The engine is stopped and then joined, which is skipped while this thread holds a controller
// lock. The state is exited only after that, so no tick runs during the exit.
PlaybackController::~PlaybackController() {
    stopEngineThread();
    joinStoppedEngines();
    exitCurrentState();
}

void PlaybackController::receiveEvent(std::shared_ptr<Event> event) {
    {
        // The lock is scoped to the handler so that it is free again before the join below. The
        // tick of an engine stopped by the handler may be waiting for this lock.
        ControllerLock held(*this);
        AbstractStateMachine::receiveEvent(event);
    }
    joinStoppedEngines();
}

void PlaybackController::handleFrame(std::shared_ptr<Frame>) {}

void PlaybackController::handleBlackFrame(int) { handleFrame(nullptr); }

void PlaybackController::resize(int width, int height) {
    ControllerLock held(*this);
    attributes->setSize(width, height);
}

void PlaybackController::start(bool runThread) {
    {
        // The frame rate and canvas size are refreshed under the lock. The engine is started after
        // the lock is released, because starting may join the previous engine.
        ControllerLock held(*this);
        std::shared_ptr<Application> application = services().getApplication();
        if (application) attributes->setFramerate(application->getOutputFPS());
        std::shared_ptr<ZoneService> zones = services().getZoneService();
        if (zones) {
            CRect zone = zones->getDefaultZoneRectangle();
            // The canvas takes the default zone's size: a zone from (0,0) to (320,240) gives 320
            // by 240.
            attributes->setCanvasSize(zone.right - zone.left, zone.bottom - zone.top);
        }
    }
    startEngineThread(runThread);
}

void PlaybackController::startEngineThread(bool runThread) {
    // This takes the lock itself. When the caller holds no controller lock, the old engine is
    // joined here.
    stopEngineThread();
    {
        ControllerLock held(*this);
        auto fresh = std::make_shared<PlaybackEngineThread>(*this, clock);
        // Another thread may have started one meanwhile: the newest wins.
        if (engine) {
            engine->requestStop();
            stoppedEngines.push_back(std::move(engine));
        }
        // An engine displaced just above is joined at the end of this method, if no lock is held
        // then.
        engine = fresh;
        // The worker's first tick waits for this controller's lock, so it starts
        // only once the caller has let go of it.
        if (runThread) engine->start();
    }
    joinStoppedEngines();
}

void PlaybackController::stopEngineThread() {
    std::shared_ptr<PlaybackEngineThread> stopped;
    bool joinNow;
    {
        ControllerLock held(*this);
        stopped = std::move(engine);
        engine.reset();
        // With no engine there is nothing to stop or join.
        if (!stopped) return;
        stopped->requestStop();
        // Beside our own, any controller lock on this thread may be one the
        // engine's tick is waiting for; and a worker cannot wait for itself.
        joinNow = controllerLocksHeld == 1 && !stopped->isWorkerThread();
        if (!joinNow) stoppedEngines.push_back(stopped);
    }
    // The join happens outside the lock, so the engine's pending tick can take the lock, see the
    // stop request and end.
    if (joinNow) stopped->join();
}

void PlaybackController::joinStoppedEngines() {
    // Any held controller lock could be the one a stopped tick waits for, so nothing is joined
    // yet.
    if (ControllerLock::heldByThisThread()) return;
    std::vector<std::shared_ptr<PlaybackEngineThread>> joinable;
    {
        ControllerLock held(*this);
        for (auto it = stoppedEngines.begin(); it != stoppedEngines.end();) {
            // An engine that runs on this very thread cannot join itself. It stays listed until a
            // call from another thread.
            if ((*it)->isWorkerThread()) {
                ++it;
            } else {
                joinable.push_back(std::move(*it));
                it = stoppedEngines.erase(it);
            }
        }
    }
    // Joins run after the lock is released, for the same reason as in stopEngineThread.
    for (auto& stopped : joinable) stopped->join();
}

void PlaybackController::stop() {
    // The engine is stopped first, so no tick runs while the tree is being dropped. Clearing the
    // commands keeps any stale one from running on the next tree.
    stopEngineThread();
    stopPlayback();
    commands.clear();
}

void PlaybackController::stopPlayback() {
    // The old root is held outside the locked block. If it is the last reference, the tree is
    // destroyed after the lock is released.
    std::shared_ptr<Playback> old;
    {
        ControllerLock held(*this);
        old = std::move(playback);
        playback.reset();
        if (old) old->stop();
    }
}

bool PlaybackController::isEngineRunning() {
    ControllerLock held(*this);
    return engine != nullptr;
}

void PlaybackController::setPlayback(const std::shared_ptr<Playback>& root) {
    ControllerLock held(*this);
    // The old root is stopped and released before the new one is stored.
    stopPlayback();
    playback = root;
}

std::shared_ptr<Playback> PlaybackController::getPlayback() {
    ControllerLock held(*this);
    return playback;
}

void PlaybackController::queuePlaybackCommand(const std::shared_ptr<Command>& command) {
    commands.pushCommand(command);
}

void PlaybackController::executeCommands() {
    ControllerLock held(*this);
    // After switchBuffers, commands are popped until none remain. Empty entries are skipped.
    commands.switchBuffers();
    while (!commands.empty()) {
        std::shared_ptr<Command> command = commands.popCommand();
        if (command) command->execute();
    }
}

int PlaybackController::truncatedFramerate(double value) {
    // The limits are checked before the cast, because a cast of an out-of-range double to int is
    // undefined. NaN or infinity gives 0, 29.97 gives 29, -0.5 gives 0, and 3e9 gives 2147483647.
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(std::trunc(value));
}

VisualPositionElement* PlaybackController::getVisualPositionElementById(int64_t id) {
    std::shared_ptr<Application> application = services().getApplication();
    // Null when there is no application, no programming cue, or no element with that id.
    Sequence* sequence = application ? application->getProgrammingCue() : nullptr;
    return sequence ? sequence->getElement(id) : nullptr;
}

namespace {

// A black bitmap from the video service, released with the last reference;
// empty without the service or the memory.
std::shared_ptr<CBitMap> blackBitMap(FFmpegServiceWrapper* video, int width, int height) {
    // Empty without the video service or when allocation fails. ReleaseBitmap frees the bitmap
    // once the last reference goes.
    CBitMap* bitmap = video ? video->allocateBitMap(width, height) : nullptr;
    if (!bitmap) return nullptr;
    std::shared_ptr<CBitMap> black(bitmap, [](CBitMap* b) { ReleaseBitmap(b); });
    int rows = bitmap->bounds.bottom - bitmap->bounds.top;
    if (rows > 0 && bitmap->data && bitmap->rowBytes > 0)
        std::memset(bitmap->data, 0, static_cast<size_t>(rows) * static_cast<size_t>(bitmap->rowBytes));
    return black;
}

}  // namespace

std::shared_ptr<CBitMap> PlaybackController::scaleFrameBitMap(std::shared_ptr<Frame> frame, int width, int height) {
    // The target starts black, so a missing frame, an empty frame or a missing blitter still gives
    // a black bitmap of the requested size.
    std::shared_ptr<CBitMap> scaled = blackBitMap(videoService.get(), width, height);
    if (!scaled) return nullptr;
    CBitMap* source = frame ? frame->getBitMap() : nullptr;
    if (hasArea(source) && blitterService) blitterService->copy(source, scaled.get());
    return scaled;
}

void PlaybackController::sendBlackFrameEvent(Signal signal, int durationInCells) {
    std::shared_ptr<CBitMap> bitmap = blackBitMap(videoService.get(), attributes->getAspectRatioPreservedWidth(),
                                                  attributes->getAspectRatioPreservedHeight());
    // The event is posted even when no bitmap could be made, with position 0 and one step.
    EventBus::Instance().postEvent(
        std::make_shared<FrameReadyEvent>(signal, bitmap, 0, durationInCells, 1, 0, componentId));
}

void PlaybackController::sendFrameReadyEvent(Signal signal, std::shared_ptr<Frame> frame, int width, int height) {
    std::shared_ptr<CBitMap> bitmap = scaleFrameBitMap(frame, width, height);
    std::shared_ptr<Event> event;
    // Without a frame, the event carries zero position and duration.
    if (frame)
        event = std::make_shared<FrameReadyEvent>(signal, bitmap, frame->getPosition(), frame->getDuration(), 1,
                                                  frame->getPosition(), componentId, frame->getTimesInBeats());
    else
        event = std::make_shared<FrameReadyEvent>(signal, bitmap, 0, 0, 1, 0, componentId);
    EventBus::Instance().postEvent(event);
}

std::shared_ptr<CBitMap> PlaybackController::blackCanvas(int width, int height) {
    std::lock_guard<std::mutex> guard(blackCanvasLock);
    // The canvas is rebuilt only on a size change, or when the last allocation failed and left it
    // empty. Going from 320 by 240 to 640 by 480 allocates again, while repeated ticks at one size
    // share one bitmap.
    if (!keptBlackCanvas || keptBlackWidth != width || keptBlackHeight != height) {
        keptBlackCanvas = blackBitMap(videoService.get(), width, height);
        keptBlackWidth = width;
        keptBlackHeight = height;
    }
    return keptBlackCanvas;
}

void PlaybackController::sendBitmapToTrellNetOutput(std::shared_ptr<Frame> frame) {
    // Without the Trell-Net plug-in there is no LED output to feed.
    std::shared_ptr<TrellNetServiceWrapper> output = services().getTrellNetService();
    if (!output) return;
    const int width = attributes->getCanvasWidth();
    const int height = attributes->getCanvasHeight();
    // The output only reads what it is sent, so black needs no fresh canvas.
    std::shared_ptr<CBitMap> bitmap = hasArea(frame ? frame->getBitMap() : nullptr) && blitterService
                                          ? scaleFrameBitMap(frame, width, height)
                                          : blackCanvas(width, height);
    // Nothing is sent when no bitmap could be allocated.
    if (bitmap) output->sendBitmap(bitmap.get());
}

void PlaybackController::postPlayState(Signal signal, PlayStates state) {
    EventBus::Instance().postEvent(ControllerEvents::forComponent(
        std::make_shared<GenericPairEvent<PlayStates, short>>(signal, state, -1), componentId));
}

void PlaybackController::updateFps() {
    // Ticks are counted until a second has passed on the peek. The next tick then restarts the
    // timer, posts the count and sets it back to zero.
    if (fpsTimer.microSecSinceStartPeek() < 1000000) {
        ++framesCounted;
        return;
    }
    fpsTimer.microSecSinceStart();
    EventBus::Instance().postEvent(std::make_shared<GenericEvent<int>>(FramesPerSecond, framesCounted));
    framesCounted = 0;
}

void PlaybackController::changePlayState(PlayStates state) {
    ControllerLock held(*this);
    // The state is stored even when no engine runs. When one runs, it is also told by event.
    playState = state;
    if (!engine) return;
    engine->receiveEvent(std::make_shared<GenericPairEvent<PlayStates, short>>(ChangePlayState, state, 0));
}

bool PlaybackController::isPaused() {
    ControllerLock held(*this);
    return engine && engine->isPaused();
}

PlayStates PlaybackController::getPlayState() {
    ControllerLock held(*this);
    return playState;
}

void PlaybackController::sendEngineEvent(const std::shared_ptr<Event>& event) {
    ControllerLock held(*this);
    if (engine) engine->receiveEvent(event);
}

std::shared_ptr<PlaybackEngineThread> PlaybackController::getEngine() {
    ControllerLock held(*this);
    return engine;
}

void PlaybackController::setEngineClock(const std::shared_ptr<EngineClock>& newClock) {
    ControllerLock held(*this);
    // A null clock falls back to a monotonic one. The FPS timer is rebuilt on the new clock and
    // the count is reset, so no second mixes two clocks.
    clock = newClock ? newClock : EngineClock::createMonotonic();
    fpsTimer = EngineTimer(clock);
    framesCounted = 0;
}

void PlaybackController::seek(int cell) {
    // The command holds the tree that was current when it was queued.
    queuePlaybackCommand(std::make_shared<PlaybackSeekCommand>(getPlayback(), cell));
}

bool PlaybackController::handlePreviewTransport(const std::shared_ptr<Event>& event,
                                                const PreviewTransportSignals& signals) {
    Signal signal = event->getSignal();
    // The signals are compared in order, so if two are equal the first wins. A recognised signal
    // whose payload has the wrong type does nothing but still counts as handled.
    if (signal == signals.playCommand) {
        if (auto e = std::dynamic_pointer_cast<GenericPairEvent<PlayStates, short>>(event))
            changePlayState(e->getFirst());
    } else if (signal == signals.seekStart) {
        sendEngineEvent(std::make_shared<Event>(EngineSeekBegin));
    } else if (signal == signals.seek) {
        if (auto e = std::dynamic_pointer_cast<GenericEvent<int>>(event)) seek(e->getData());
    } else if (signal == signals.seekEnd) {
        sendEngineEvent(std::make_shared<Event>(EngineSeekEnd));
    } else if (signal == signals.resized) {
        if (auto e = std::dynamic_pointer_cast<GenericPairEvent<int, int>>(event))
            queuePlaybackCommand(std::make_shared<ChangePlaybackOutputSizeCommand>(this, e->getFirst(), e->getSecond()));
    } else {
        return false;
    }
    return true;
}

bool PlaybackController::handlePreviewEvent(const std::shared_ptr<Event>& event,
                                            const PreviewTransportSignals& signals) {
    using ControllerEvents::as;
    // Transport signals are checked first, so one that matches a case below never reaches it.
    if (handlePreviewTransport(event, signals)) return true;
    switch (event->getSignal()) {
    case ProjectClosing:
        stop();
        return true;
    case ProjectLoaded:
        attributes->calculateApectRatioPreservingSize();
        start(true);
        return true;
    case CueVisualSettingsChanged:
        if (auto e = as<CueSettingsEvent>(event)) cueVisualSettingsChanged(*e);
        return true;
    case CueMixingSettingsChanged:
        if (auto e = as<CueSettingsEvent>(event)) cueMixingSettingsChanged(*e);
        return true;
    case CueEffectSettingsChanged:
        if (auto e = as<CueSettingsEvent>(event)) cueEffectSettingsChanged(*e);
        return true;
    case CueFullLayerChanged:
        if (auto e = as<GenericIdEvent<bool>>(event)) cueFullLayerOccupyChanged(e->getId(), e->getData());
        return true;
    case SetFrameRate:
        // The frame rate is truncated first, so 29.97 becomes 29.
        if (auto e = as<GenericIdEvent<double>>(event))
            queuePlaybackCommand(std::make_shared<ChangeFramerateCommand>(this, truncatedFramerate(e->getData())));
        return true;
    default:
        return false;
    }
}

void PlaybackController::cueVisualSettingsChanged(CueSettingsEvent& event) {
    // Each cue change holds the current tree and the element id. The command finds the element in
    // the tree when it runs.
    queuePlaybackCommand(std::make_shared<ChangePlaybackVisualSettingsCommand>(
        getPlayback(), event.getElementId(), event.getVisualSettings(), event.getPatternSettings()));
}

void PlaybackController::cueMixingSettingsChanged(CueSettingsEvent& event) {
    queuePlaybackCommand(std::make_shared<ChangePlaybackMixingSettingsCommand>(getPlayback(), event.getElementId(),
                                                                               event.getMixingSettings()));
}

void PlaybackController::cueEffectSettingsChanged(CueSettingsEvent& event) {
    queuePlaybackCommand(std::make_shared<ChangePlaybackEffectCommand>(getPlayback(), event.getElementId(),
                                                                       event.getEffectSettings().getEffect()));
}

void PlaybackController::cueFullLayerOccupyChanged(int64_t id, bool occupied) {
    queuePlaybackCommand(std::make_shared<ChangePlaybackFullLayerOccupiedCommand>(getPlayback(), id, occupied));
}
