/*
 * Drives the tempo through four states. Inactive waits for performance mode and then returns to
 * `resumeState`. Active applies typed tempos and leads to tapping or beat detection. Tapping and
 * detection hand every event they do not handle to Active, so leaving performance mode or typing a
 * tempo still works from them. Detection runs a polling thread that the state's exit and the
 * destructor stop. Every tempo is clamped to 20–400, stored in the model, and announced together
 * with the strobe speed.
 */
#include "controllers/BpmController.h"

#include <chrono>
#include <thread>

#include "controllers/LiveControl.h"
#include "core/ScopedLock.h"
#include "core/SimpleTimer.h"
#include "model/Application.h"
#include "model/VisualEffect.h"
#include "services/BeatServiceWrapper.h"

using namespace LiveControl;

namespace {

Signal subscribedSignals[] = {PerformanceModeEntered, PerformanceModeLeft, SetBeatsPerMinute, BpmTap,
                              BeatDetectionOn,        BeatDetectionOff,    ApplicationClosing};

const StateResult kStay(ActionNone);

// The strobe's first parameter, or 0 when there is no model or no performance strobe.
int strobeSpeed() {
    auto model = application();
    auto strobe = model ? model->getPerformanceStrobe() : nullptr;
    return strobe ? strobe->getParam(0) : 0;
}

void postStrobeSpeed() { post(std::make_shared<GenericEvent<int>>(SetStrobeSpeed, strobeSpeed())); }

}  // namespace

// The machine starts in Inactive, with the real microsecond clock until `setClock` replaces it.
BpmController::BpmController() : AbstractStateMachine(INACTIVE_STATE), clock(&SimpleTimer::nowMicroseconds) {
    addState(INACTIVE_STATE, std::make_shared<InactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
    addState(TAPPING_STATE, std::make_shared<TappingState>(this));
    addState(BEAT_DETECTION_STATE, std::make_shared<BeatDetectionState>(this));
}

BpmController::~BpmController() {
    // The thread is stopped before the state exits; the exit's own `stopDetection` then finds no
    // thread and returns at once.
    stopDetection();
    exitCurrentState();
}

Signal* BpmController::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(subscribedSignals) / sizeof(subscribedSignals[0]);
    return subscribedSignals;
}

void BpmController::setClock(std::function<int64_t()> newClock) {
    ScopedLock held(&lock);
    clock = std::move(newClock);
}

// Takes a long long so the averaged taps and the detected tenths are bounded before narrowing;
// e.g. 15 gives 20 and 450 gives 400.
int BpmController::clampBpm(long long bpm) {
    if (bpm < MinBpm) return MinBpm;
    if (bpm > MaxBpm) return MaxBpm;
    return static_cast<int>(bpm);
}

// The model is updated first, so the strobe speed and the change event are sent after the new
// tempo is stored.
void BpmController::publishBpm(int bpm) {
    if (auto model = application()) model->setBeatsPerMinute(bpm);
    postStrobeSpeed();
    post(std::make_shared<GenericEvent<int>>(BeatsPerMinuteChanged, bpm));
}

// Safe to call repeatedly: with no thread it does nothing, and otherwise it waits for the thread
// to finish before dropping it.
void BpmController::stopDetection() {
    if (!detectionThread) return;
    detectionThread->stop();
    detectionThread.reset();
}

// ---------------------------------------------------------------- detection

void BpmController::BeatDetectionThread::run() {
    while (running.load()) {
        auto beat = services().getBeatService();
        int tenths = beat ? beat->getBeatsPerMinutes() : -1;
        // Nothing to publish without a tracker or from one that answers nonsense.
        if (tenths >= 0) {
            // The tracker reports tenths of a beat, so 1285 becomes 128 before clamping.
            int bpm = clampBpm(tenths / 10);
            // Only a change is published. Because the last value starts at 120, a first detected
            // 120 is never announced.
            if (bpm != controller->lastDetectedBpm.load()) {
                controller->lastDetectedBpm.store(bpm);
                publishBpm(bpm);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
    }
}

void BpmController::BeatDetectionThread::stop() {
    // Clearing the flag ends the loop after its current sleep, so `join` waits at most about one
    // 10 ms poll.
    running.store(false);
    join();
}

// ---------------------------------------------------------------- states

StateResult BpmController::InactiveState::processEvent(std::shared_ptr<Event> event) {
    // Re-entering performance mode resumes beat detection if it was on when the mode was left;
    // otherwise it resumes Active.
    if (event->getSignal() == PerformanceModeEntered) return StateResult(ActionTransition, owner->resumeState);
    return kStay;
}

StateResult BpmController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        // Entering Active records it as the state to resume, overwriting a detection state left
        // behind.
        owner->resumeState = ACTIVE_STATE;
        return kStay;
    case PerformanceModeLeft:
        return StateResult(ActionTransition, INACTIVE_STATE);
    case SetBeatsPerMinute:
        if (auto value = as<GenericEvent<int>>(event)) {
            // A typed tempo gets the same bounds as a tapped or detected one.
            int bpm = clampBpm(value->getData());
            if (auto model = application()) model->setBeatsPerMinute(bpm);
            post(std::make_shared<GenericEvent<int>>(BeatsPerMinuteChanged, bpm));
            postStrobeSpeed();
            return StateResult(ActionTransition, ACTIVE_STATE);
        }
        return kStay;
    case BpmTap:
        return StateResult(ActionTransition, TAPPING_STATE);
    case BeatDetectionOn:
        return StateResult(ActionTransition, BEAT_DETECTION_STATE);
    default:
        return kStay;
    }
}

StateResult BpmController::TappingState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        // The tap that caused the transition into this state becomes the base for the first
        // measured interval.
        lastTap = owner->clock();
        owner->resumeState = ACTIVE_STATE;
        return kStay;
    case ExitState:
        return kStay;
    case BpmTap: {
        // A bounce is no tap at all: the next tap still measures from the last real one.
        int64_t now = owner->clock();
        int64_t interval = now - lastTap;
        // An interval under 1 ms leaves `lastTap` unchanged, so the next tap is measured from the
        // last real one.
        if (interval < MinTapIntervalMicroseconds) return kStay;
        lastTap = now;
        // A gap over about 5 s still moves the base to this tap, so the next tap starts a fresh
        // measurement.
        if (interval > MaxTapIntervalMicroseconds) return kStay;
        auto model = application();
        if (!model) return kStay;
        // Example: taps 500000 µs apart give 120 bpm; with 100 in the model, the published tempo
        // is (100 + 120) / 2 = 110.
        auto tapped = static_cast<uint32_t>(60000000.0 / static_cast<double>(interval));
        uint32_t halfway = (static_cast<uint32_t>(model->getBeatsPerMinute()) + tapped) / 2;
        publishBpm(clampBpm(halfway));
        return kStay;
    }
    default:
        return StateResult(ActionDelegate, ACTIVE_STATE);
    }
}

StateResult BpmController::BeatDetectionState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        owner->resumeState = BEAT_DETECTION_STATE;
        owner->stopDetection();
        owner->detectionThread = std::make_unique<BeatDetectionThread>(owner);
        // A thread that fails to start is dropped, so `stopDetection` never joins a thread that
        // never ran.
        if (!owner->detectionThread->start()) owner->detectionThread.reset();
        return kStay;
    case ExitState:
        owner->stopDetection();
        return kStay;
    case BeatDetectionOff:
    case ApplicationClosing:
        // Closing the application passes through Active, and the exit event stops the polling
        // thread before shutdown.
        return StateResult(ActionTransition, ACTIVE_STATE);
    default:
        return StateResult(ActionDelegate, ACTIVE_STATE);
    }
}
