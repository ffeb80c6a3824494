#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "controllers/EngineClock.h"
#include "controllers/EngineTimer.h"
#include "controllers/PlayStates.h"
#include "core/AbstractStateMachine.h"
#include "core/State.h"
#include "core/Thread.h"

class Playback;

class PlaybackController;

// The clock and the play logic of one playback controller. Its worker wakes
// once per frame distance, hands EngineTick to the current play state (which
// runs the queued commands, takes a frame from the tree and hands it to the
// controller) and sleeps for the rest of the period. A late tick makes the
// playback jump forward by the lateness instead of falling behind.
//
// Each tick runs under the controller's state-machine lock and then the
// engine's, the same order the controller's own handlers use when they command
// the engine. So no handler ever runs beside a tick, and a stop made from a
// handler leaves the worker with nothing to finish.
class PlaybackEngineThread : public AbstractStateMachine {
public:
    enum StateId {
        ACTIVE_STATE = 1,
        LOOP_STATE = 2,
        PLAY_STATE = 3,
        PLAY_TO_LAST_FRAME_STATE = 4,
        PAUSE_STATE = 5,
        SEEK_STATE = 6,
        STOP_STATE = 7
    };

    class WorkerThread : public Thread {
    public:
        explicit WorkerThread(PlaybackEngineThread& engine) : engine(engine) {}
        void run() override;

    private:
        PlaybackEngineThread& engine;
    };

    class ActiveState : public State<PlaybackEngineThread> {
    public:
        using State::State;
        StateResult processEvent(std::shared_ptr<Event> event) override;
        static int getState(int playState);
    };
    // What every play state does alike: it may rewind on entry, draws on each
    // tick and hands what it does not handle itself to the active state. Each
    // state says only what differs.
    class PlayingState : public State<PlaybackEngineThread> {
    public:
        using State::State;
        StateResult processEvent(std::shared_ptr<Event> event) final;

    protected:
        virtual void enter() {}
        virtual void tick() = 0;
        // Lateness is made up by the active state unless a state says otherwise.
        virtual StateResult late(const std::shared_ptr<Event>& event);
        virtual StateResult other(const std::shared_ptr<Event>& event);
        // For states that let lateness pass: they do not move the playback.
        static StateResult ignore(const std::shared_ptr<Event>& event);
    };
    class LoopState : public PlayingState {
    public:
        using PlayingState::PlayingState;

    protected:
        void enter() override;
        void tick() override;
    };
    class PlayState : public PlayingState {
    public:
        using PlayingState::PlayingState;

    protected:
        void enter() override;
        void tick() override;
        StateResult late(const std::shared_ptr<Event>& event) override;
    };
    class PlayToLastFrameState : public PlayingState {
    public:
        using PlayingState::PlayingState;

    protected:
        void enter() override;
        void tick() override;
    };
    class PauseState : public PlayingState {
    public:
        using PlayingState::PlayingState;

    protected:
        void tick() override;
        StateResult late(const std::shared_ptr<Event>& event) override { return ignore(event); }
    };
    class SeekState : public PlayingState {
    public:
        using PlayingState::PlayingState;

    protected:
        void tick() override;
        StateResult late(const std::shared_ptr<Event>& event) override { return ignore(event); }
    };
    class StopState : public PlayingState {
    public:
        using PlayingState::PlayingState;

    protected:
        void enter() override;
        void tick() override;
        StateResult late(const std::shared_ptr<Event>& event) override { return ignore(event); }
        StateResult other(const std::shared_ptr<Event>& event) override;
    };

    // Without a clock the machine's monotonic clock is used.
    explicit PlaybackEngineThread(PlaybackController& controller,
                                  const std::shared_ptr<EngineClock>& clock = nullptr);
    // Joins the worker when stop() has not done it yet.
    ~PlaybackEngineThread() override;

    Signal* getSubscribedSignals() override { return nullptr; }

    void start();
    // Clears the running flag, wakes the worker and waits for it to end. Never
    // call it on the worker itself or while holding the controller's lock.
    void stop();
    // Clears the running flag and wakes the worker without waiting: the worker
    // ends at its next look at the flag. join() then waits for it.
    void requestStop();
    void join();
    bool isRunning();
    void setRunning(bool flag);
    bool isPaused();
    // True on the engine's own worker thread.
    bool isWorkerThread() const;

    void run();
    // One tick; the milliseconds to sleep before the next.
    double processTick(EngineTimer& timer);

    PlaybackController& getController() { return controller; }
    int getSelectedState() const { return selectedState; }

private:
    // The start of every playing tick: the queued commands run, then the tree
    // is taken; without a tree the controller is handed an empty frame.
    std::shared_ptr<Playback> beginTick();
    void executeCommands();
    const std::atomic<bool>& cancelledFlag() const;

    PlaybackController& controller;
    int selectedState = ACTIVE_STATE;
    std::atomic<bool> running{false};
    // Set by a stop so that the sleep ends at once; a new start clears it.
    std::atomic<bool> stopping{false};
    double oversleep = 0.0;
    // The wait last asked for, unrounded, against which the sleep is measured.
    double lastWait = 0.0;
    WorkerThread* worker = nullptr;
    std::shared_ptr<EngineClock> clock;
    std::atomic<std::thread::id> workerId{};
};
