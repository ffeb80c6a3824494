/*
 * Drives playback from a worker thread that wakes once per frame distance, feeds an EngineTick to
 * the current play state and then sleeps for what is left of the period. Each play state runs the
 * controller's queued commands, takes a frame from the playback and hands it to the controller.
 * Events a play state leaves alone are delegated to ActiveState, which holds the shared reactions:
 * a late tick, a play-state change, and the start and end of a seek. start() must come before any
 * tick. stop(), or requestStop() followed by join(), ends the worker, and the destructor does
 * both.
 */
#include "controllers/PlaybackEngineThread.h"

#include <algorithm>

#include "controllers/PlaybackController.h"
#include "core/EventBus.h"
#include "playback/Playback.h"
#include "playback/commands/PlaybackSeekCommand.h"

namespace {

// ChangePlayState handlers cast to this exact type and leave an event of any other type unhandled.
typedef GenericPairEvent<PlayStates, short> PlayStateEvent;

// Every lookup goes through the controller on each call, so a playback the controller swaps in is
// seen at once; callers check the result for null.
std::shared_ptr<Playback> treeOf(PlaybackEngineThread* engine) { return engine->getController().getPlayback(); }

// The rewind is queued, not applied, so it runs at the next executeCommands of a tick under the
// controller lock; the condition object travels with the seek to position 0.
void queueRewind(PlaybackEngineThread* engine, const std::shared_ptr<PlaybackSeekCommand::SeekCondition>& condition) {
    engine->getController().queuePlaybackCommand(
        std::make_shared<PlaybackSeekCommand>(treeOf(engine), 0, condition));
}

// handleBlackFrame takes an int, so the playback's length in cells is narrowed here.
int cellsOf(const std::shared_ptr<Playback>& p) { return static_cast<int>(p->getDurationInCells()); }

// kStay keeps the current state; kDelegate passes the event on to ACTIVE_STATE, where the shared
// handlers are.
const StateResult kStay(ActionNone);
const StateResult kDelegate(ActionDelegate, PlaybackEngineThread::ACTIVE_STATE);

}  // namespace

// ---------------------------------------------------------------------------

void PlaybackEngineThread::WorkerThread::run() { engine.run(); }

std::shared_ptr<Playback> PlaybackEngineThread::beginTick() {
    executeCommands();
    std::shared_ptr<Playback> p = controller.getPlayback();
    // Without a playback the controller still gets a null frame, so every tick reaches it.
    if (!p) controller.handleFrame(nullptr);
    return p;
}

// Starts in ACTIVE_STATE with all seven states registered; none of the play states is entered
// until a ChangePlayState or a seek event arrives.
PlaybackEngineThread::PlaybackEngineThread(PlaybackController& controller, const std::shared_ptr<EngineClock>& clock)
    : AbstractStateMachine(ACTIVE_STATE), controller(controller), clock(clock ? clock : EngineClock::createMonotonic()) {
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
    addState(LOOP_STATE, std::make_shared<LoopState>(this));
    addState(PLAY_STATE, std::make_shared<PlayState>(this));
    addState(PLAY_TO_LAST_FRAME_STATE, std::make_shared<PlayToLastFrameState>(this));
    addState(PAUSE_STATE, std::make_shared<PauseState>(this));
    addState(SEEK_STATE, std::make_shared<SeekState>(this));
    addState(STOP_STATE, std::make_shared<StopState>(this));
}

PlaybackEngineThread::~PlaybackEngineThread() {
    // Stopping first makes the run loop and any sleep end, so the join below does not wait out a
    // frame.
    requestStop();
    if (worker && isWorkerThread()) {
        // Destroyed by its own tick: the thread cannot wait for itself, so its
        // record is left behind rather than freed under the running thread.
        worker = nullptr;
    }
    join();
    delete worker;
    // The current state's exit runs last, once no worker can tick it any more.
    exitCurrentState();
}

void PlaybackEngineThread::start() {
    // The previous worker is joined and freed first, so two workers never run over the same state
    // machine.
    join();
    delete worker;
    // stopping is cleared before the new worker starts, or its first sleep would be cut short at
    // once.
    stopping = false;
    running = true;
    worker = new WorkerThread(*this);
    // If the thread cannot start, isRunning() reports false.
    if (!worker->start()) running = false;
}

void PlaybackEngineThread::requestStop() {
    running = false;
    stopping = true;
    // Waking the clock ends a sleep already under way instead of letting it run to the end of the
    // period.
    clock->wake();
}

void PlaybackEngineThread::join() {
    // No wait when no worker was started or when called from the worker itself, which cannot join
    // its own thread.
    if (!worker || isWorkerThread()) return;
    worker->join();
}

void PlaybackEngineThread::stop() {
    requestStop();
    join();
}

bool PlaybackEngineThread::isRunning() { return running.load(); }

void PlaybackEngineThread::setRunning(bool flag) {
    // stopping is kept the opposite of running, so setRunning(true) also lets a later sleep run
    // its full length.
    running = flag;
    stopping = !flag;
    if (!flag) clock->wake();
}

bool PlaybackEngineThread::isPaused() {
    int id = getCurrentStateID();
    // ACTIVE_STATE counts as paused: it draws no frames from the playback and does not advance it.
    return id == ACTIVE_STATE || id == PAUSE_STATE;
}

// Before run() stores an id, the default id matches no running thread.
bool PlaybackEngineThread::isWorkerThread() const { return workerId.load() == std::this_thread::get_id(); }

void PlaybackEngineThread::executeCommands() { controller.executeCommands(); }

void PlaybackEngineThread::run() {
    // Stored first, so that anything run inside a tick (the destructor, join) can tell it is on
    // the worker.
    workerId = std::this_thread::get_id();
    EngineTimer timer(clock);
    while (isRunning()) {
        // The timer restarts at the end of every tick, so this is the sleep just
        // taken, compared with the wait that was asked for before rounding: the
        // rounding of the sleep to whole milliseconds is paid back on the next tick.
        oversleep = timer.microSecSinceStart() / 1000.0 - lastWait;
        double wait = processTick(timer);
        lastWait = wait;
        // A stop made inside the tick skips the sleep.
        if (!isRunning()) break;
        // The wait is truncated to whole milliseconds; the sleep returns early once stopping is
        // set.
        clock->sleepMilliseconds(static_cast<uint32_t>(static_cast<int64_t>(wait)), cancelledFlag());
    }
}

const std::atomic<bool>& PlaybackEngineThread::cancelledFlag() const { return stopping; }

double PlaybackEngineThread::processTick(EngineTimer& timer) {
    // The lock is held for the whole tick, so commands and handlers see no half-drawn frame.
    PlaybackController::ControllerLock controllerLock(controller);
    double distance = controller.getPlaybackAttributes()->getFrameDistance();
    // Checked before and after the tick event, because a handler run inside the tick may have
    // stopped the engine.
    if (!isRunning()) return 0.0;
    receiveEvent(std::make_shared<Event>(EngineTick));
    if (!isRunning()) return 0.0;

    std::shared_ptr<Playback> p = controller.getPlayback();
    if (p && !p->finished() && distance > p->timeUntilEnd()) {
        // The playback ends within this period: the next tick comes at its end.
        double t = static_cast<double>(timer.microSecSinceStart());
        // Example: timeUntilEnd 25 ms, 3 ms spent in the tick and oversleep 1 ms give a wait of 21
        // ms instead of a full frame.
        return std::max(0.0, p->timeUntilEnd() - (t / 1000.0 + oversleep));
    }
    double t = static_cast<double>(timer.microSecSinceStart());
    // Example: distance 40 ms, 5 ms spent in the tick and 1.5 ms oversleep give 33.5 ms; a 45 ms
    // tick gives -6.5.
    double wait = distance - (t / 1000.0 + oversleep);
    if (wait < 0.0) {
        // The lateness goes to the current state at once, still under the lock, truncated to whole
        // milliseconds (6 for -6.5); the next tick then starts without sleeping.
        receiveEvent(std::make_shared<GenericEvent<int>>(EngineLate, static_cast<int>(-wait)));
        wait = 0.0;
    }
    return wait;
}

// ---------------------------------------------------------------------------

int PlaybackEngineThread::ActiveState::getState(int playState) {
    switch (playState) {
    case PLAY_STATE_PLAY:
        return PLAY_STATE;
    case PLAY_STATE_PLAY_TO_LAST_FRAME:
        return PLAY_TO_LAST_FRAME_STATE;
    case PLAY_STATE_PAUSE:
        return PAUSE_STATE;
    case PLAY_STATE_STOP:
        return STOP_STATE;
    default:
        // Any unknown play state value falls back to looping.
        return LOOP_STATE;
    }
}

StateResult PlaybackEngineThread::ActiveState::processEvent(std::shared_ptr<Event> event) {
    PlaybackEngineThread* engine = owner;
    switch (event->getSignal()) {
    case EngineTick:
        engine->executeCommands();
        // With no play state chosen, a tick still runs the commands and hands the controller a
        // null frame.
        engine->controller.handleFrame(nullptr);
        return kStay;
    case EngineLate: {
        auto late = std::dynamic_pointer_cast<GenericEvent<int>>(event);
        std::shared_ptr<Playback> p = treeOf(engine);
        // Jumps the playback forward by the lateness in milliseconds, so time is made up rather
        // than lost.
        if (late && p) p->jumpFor(late->getData());
        return kStay;
    }
    case ChangePlayState: {
        auto request = std::dynamic_pointer_cast<PlayStateEvent>(event);
        if (!request) return kStay;
        // Remembered so that EngineSeekEnd can come back to the state chosen before the seek.
        engine->selectedState = getState(request->getFirst());
        return StateResult(ActionTransition, engine->selectedState);
    }
    case EngineSeekBegin:
        return StateResult(ActionTransition, SEEK_STATE);
    case EngineSeekEnd:
        // A seek made while stopped ends paused where it was sought to.
        if (engine->selectedState == STOP_STATE) engine->selectedState = PAUSE_STATE;
        return StateResult(ActionTransition, engine->selectedState);
    default:
        return kStay;
    }
}

StateResult PlaybackEngineThread::PlayingState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    // EnterState runs the state's entry, which may queue a rewind; ExitState needs nothing.
    case EnterState:
        enter();
        return kStay;
    case ExitState:
        return kStay;
    case EngineTick:
        tick();
        return kStay;
    case EngineLate:
        return late(event);
    default:
        return other(event);
    }
}

StateResult PlaybackEngineThread::PlayingState::late(const std::shared_ptr<Event>&) { return kDelegate; }

StateResult PlaybackEngineThread::PlayingState::other(const std::shared_ptr<Event>&) { return kDelegate; }

// Returning kStay keeps EngineLate from reaching ActiveState, which would move the playback.
StateResult PlaybackEngineThread::PlayingState::ignore(const std::shared_ptr<Event>&) { return kStay; }

void PlaybackEngineThread::LoopState::enter() {
    // Rewinds on entry only when the playback has already finished.
    queueRewind(owner, std::make_shared<PlaybackSeekCommand::SeekIfFinished>());
}

void PlaybackEngineThread::LoopState::tick() {
    std::shared_ptr<Playback> p = owner->beginTick();
    if (!p) return;
    owner->controller.handleFrame(p->getFrame());
    // The frame is drawn before the playback advances; once it finishes, it wraps to 0, so the
    // next tick draws the first frame.
    p->jumpToNextFrame();
    if (p->finished()) p->jumpTo(0.0);
}

void PlaybackEngineThread::PlayState::enter() {
    queueRewind(owner, std::make_shared<PlaybackSeekCommand::SeekIfWillFinish>());
}

void PlaybackEngineThread::PlayState::tick() {
    std::shared_ptr<Playback> p = owner->beginTick();
    if (!p) return;
    // A finished playback is not advanced again; a black frame as long as the playback is sent on
    // each tick.
    if (p->finished()) {
        owner->controller.handleBlackFrame(cellsOf(p));
    } else {
        owner->controller.handleFrame(p->getFrame());
        p->jumpToNextFrame();
    }
}

StateResult PlaybackEngineThread::PlayState::late(const std::shared_ptr<Event>& event) {
    auto lateness = std::dynamic_pointer_cast<GenericEvent<int>>(event);
    std::shared_ptr<Playback> p = treeOf(owner);
    if (!lateness || !p) return kStay;
    // Handled here instead of delegated, so the playback is not moved a second time; reaching the
    // end by this jump posts PlaybackFinished on the bus.
    p->jumpFor(lateness->getData());
    if (p->finished())
        EventBus::Instance().postEvent(std::make_shared<Event>(PlaybackFinished, owner->controller.getComponentID()));
    return kStay;
}

void PlaybackEngineThread::PlayToLastFrameState::enter() {
    queueRewind(owner, std::make_shared<PlaybackSeekCommand::SeekIfWillFinish>());
}

void PlaybackEngineThread::PlayToLastFrameState::tick() {
    std::shared_ptr<Playback> p = owner->beginTick();
    if (!p) return;
    owner->controller.handleFrame(p->getFrame());
    // The last frame stays on: the playback is not moved past it.
    if (!p->willFinishOnNextJump()) p->jumpToNextFrame();
}

// Redraws the current frame on each tick without advancing the playback.
void PlaybackEngineThread::PauseState::tick() {
    std::shared_ptr<Playback> p = owner->beginTick();
    if (!p) return;
    if (p->finished())
        owner->controller.handleBlackFrame(cellsOf(p));
    else
        owner->controller.handleFrame(p->getFrame());
}

void PlaybackEngineThread::SeekState::tick() {
    // Unlike beginTick, a missing playback gets no null frame here: the tick sends nothing.
    owner->executeCommands();
    std::shared_ptr<Playback> p = treeOf(owner);
    if (!p) return;
    // Re-applies the position the seek commands set, so every node follows it.
    p->jumpTo(p->getPosition());
    owner->controller.handleFrame(p->getFrame());
}

void PlaybackEngineThread::StopState::enter() {
    queueRewind(owner, std::make_shared<PlaybackSeekCommand::SeekCondition>());
}

void PlaybackEngineThread::StopState::tick() {
    std::shared_ptr<Playback> p = owner->beginTick();
    // Nothing but black is drawn while stopped; without a playback beginTick has already sent a
    // null frame.
    if (p) owner->controller.handleBlackFrame(cellsOf(p));
}

StateResult PlaybackEngineThread::StopState::other(const std::shared_ptr<Event>& event) {
    // Every event but a play-state change goes on to ActiveState unchanged.
    if (event->getSignal() != ChangePlayState) return kDelegate;
    auto request = std::dynamic_pointer_cast<PlayStateEvent>(event);
    // A stopped engine does not pause.
    if (!request || request->getFirst() == PLAY_STATE_PAUSE) return kStay;
    return kDelegate;
}
