#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/AbstractStateMachine.h"
#include "core/State.h"
#include "core/Thread.h"

// Sets the performance tempo from a typed value, from taps, or from the beat
// tracker, while performance mode is shown; remembers whether beat detection
// was on when the mode is left.
class BpmController : public AbstractStateMachine {
public:
    enum StateId { INACTIVE_STATE = 0, ACTIVE_STATE = 1, TAPPING_STATE = 2, BEAT_DETECTION_STATE = 3 };

    static constexpr int MinBpm = 20;
    static constexpr int MaxBpm = 400;
    // Taps further apart than this start a new measurement.
    static constexpr int64_t MaxTapIntervalMicroseconds = 4999999;
    // Taps closer than this are a bouncing key, not a tempo.
    static constexpr int64_t MinTapIntervalMicroseconds = 1000;
    static constexpr unsigned PollMilliseconds = 10;

    BpmController();
    ~BpmController() override;

    Signal* getSubscribedSignals() override;

    static int clampBpm(long long bpm);
    // Stores the tempo and announces it (strobe speed refresh first).
    static void publishBpm(int bpm);

    // Polls the beat tracker's tempo on its own thread, taking no lock of the
    // controller.
    class BeatDetectionThread : public Thread {
    public:
        explicit BeatDetectionThread(BpmController* controller) : controller(controller) {}
        void run() override;
        void stop();

    private:
        std::atomic<bool> running{true};
        BpmController* controller;
    };

    class InactiveState : public State<BpmController> {
    public:
        explicit InactiveState(BpmController* owner) : State<BpmController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class ActiveState : public State<BpmController> {
    public:
        explicit ActiveState(BpmController* owner) : State<BpmController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class TappingState : public State<BpmController> {
    public:
        explicit TappingState(BpmController* owner) : State<BpmController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;

    private:
        int64_t lastTap = 0;
    };

    class BeatDetectionState : public State<BpmController> {
    public:
        explicit BeatDetectionState(BpmController* owner) : State<BpmController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    // The monotonic microsecond clock the taps are measured with; tests set
    // their own before the first tap.
    void setClock(std::function<int64_t()> clock);

    // Only the detection thread reads and writes it while that runs.
    int getLastDetectedBpm() const { return lastDetectedBpm.load(); }

private:
    void stopDetection();

    std::function<int64_t()> clock;
    std::atomic<int> lastDetectedBpm{120};
    std::unique_ptr<BeatDetectionThread> detectionThread;
    int resumeState = ACTIVE_STATE;
};
