/*
 * Composes the performance output from the two decks' frames: frames for decks 0 and 1 arrive as
 * DeckOutputFrame events and are stored in two bitmap layers mixed by the deck mixer, which feeds
 * a plain chain (strobe, then brightness/contrast) and an effect chain (selected effect, strobe,
 * brightness/contrast). Effect settings are copied from the model into an immutable snapshot
 * whenever an effect-changing signal arrives, and each getFrame applies the latest snapshot before
 * rendering. getFrame first runs queued commands, then advances beat-based effect time unless
 * frozen, then picks blackout, effect chain or plain chain. The nested playback is the root whose
 * getFrame delegates to the controller and whose jumps become EngineLate events.
 */
#include "controllers/PerformanceOutputPlaybackController.h"

#include <cmath>
#include <cstring>

#include "controllers/PerformanceOutputPlaybackControllerActiveState.h"
#include "controllers/PerformanceOutputPlaybackControllerInactiveState.h"
#include "core/EventBus.h"
#include "playback/FrameReadyEvent.h"
#include "core/ServiceManager.h"
#include "model/Application.h"

namespace {

// May return null; both callers check before use.
std::shared_ptr<Application> model() { return T_StaticSingleton<ServiceManager>::Instance().getApplication(); }

// Placeholder the chains are built on; applyEffectSnapshot later overwrites it in place, so every
// PlaybackEffect keeps pointing at the same object.
std::shared_ptr<VisualEffect> blankEffect() { return std::make_shared<VisualEffect>(std::string(), 0); }

// A null effect stays null, which applyEffectSnapshot turns into disabling that effect.
std::shared_ptr<const VisualEffect> copyOf(const std::shared_ptr<VisualEffect>& effect) {
    if (!effect) return nullptr;
    return std::shared_ptr<const VisualEffect>(effect->clone());
}

// Signals after which the GUI has changed a performance effect in the model.
bool changesEffects(Signal signal) {
    // ProjectLoaded is included so a newly loaded project's effects are republished.
    switch (signal) {
    case PerformanceEffectSelected:
    case PerformanceEffectChanged:
    case EffectsActiveState:
    case BrightnessContrastValues:
    case StrobeValues:
    case ProjectLoaded:
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

PerformanceOutputPlaybackController::PerformanceOutputPlayback::PerformanceOutputPlayback(
    PerformanceOutputPlaybackController* controller)
    : Playback(0, controller->getPlaybackAttributes()), controller(controller) {}

std::shared_ptr<Frame> PerformanceOutputPlaybackController::PerformanceOutputPlayback::getFrame() {
    return controller->getFrame();
}

bool PerformanceOutputPlaybackController::PerformanceOutputPlayback::jumpTo(double ms) {
    // The decks follow the output's jumps (and check their clips' ends on 0).
    int lateness = std::isfinite(ms) && std::fabs(ms) < 2147483647.0 ? static_cast<int>(ms) : 0;
    EventBus::Instance().postEvent(std::make_shared<GenericEvent<int>>(EngineLate, lateness));
    return true;
}

// ---------------------------------------------------------------------------

PerformanceOutputPlaybackController::PerformanceOutputPlaybackController(int width, int height)
    : PlaybackController(width, height, INACTIVE_STATE, -1),
      brightnessContrastEffect(blankEffect()),
      strobeEffect(blankEffect()),
      selectedVisualEffect(blankEffect()) {
    deckMixer = std::make_unique<Mixer>(0, attributes);
    effectMixer = std::make_unique<Mixer>(0, attributes);
    plainMixer = std::make_unique<Mixer>(0, attributes);

    deckAPlayback = new BitmapPlayback(attributes);
    deckAPlayback->setCopyMode(TRANSFERT_COPY);
    deckAPlayback->setTransparency(128);
    deckBPlayback = new BitmapPlayback(attributes);
    deckBPlayback->setCopyMode(TRANSFERT_TRANS);
    deckBPlayback->setTransparency(0);
    deckMixer->addPlayback(deckAPlayback);
    deckMixer->addPlayback(deckBPlayback);

    // Both chains share the same strobe and brightness/contrast effect objects, so one snapshot
    // update reaches both.
    plainStrobe = std::make_unique<PlaybackEffect>(deckMixer.get(), strobeEffect, attributes);
    plainBrightnessContrast = new PlaybackEffect(plainStrobe.get(), brightnessContrastEffect, attributes);
    plainMixer->addPlayback(plainBrightnessContrast);

    selectedEffect = std::make_unique<PlaybackEffect>(deckMixer.get(), selectedVisualEffect, attributes);
    effectStrobe = std::make_unique<PlaybackEffect>(selectedEffect.get(), strobeEffect, attributes);
    effectBrightnessContrast = new PlaybackEffect(effectStrobe.get(), brightnessContrastEffect, attributes);
    effectMixer->addPlayback(effectBrightnessContrast);

    blackoutPlayback = std::make_unique<BitmapPlayback>(attributes);
    // Zeroed only when the bitmap has data and positive sizes; the byte count is computed in
    // size_t so rows times rowBytes cannot overflow int.
    blackoutPlayback->createBitMap(20, 20);
    if (std::shared_ptr<CBitMap> black = blackoutPlayback->getBitMap()) {
        int rows = black->bounds.bottom - black->bounds.top;
        if (black->data && rows > 0 && black->rowBytes > 0)
            std::memset(black->data, 0, static_cast<size_t>(rows) * static_cast<size_t>(black->rowBytes));
    }
    // Lets the first getFrame advance once even while frozen.
    firstTick = true;

    // Publishes a snapshot before the states exist, so the first tick already has effects to
    // apply.
    updatePerformanceEffects();
    addState(INACTIVE_STATE, std::make_shared<PerformanceOutputPlaybackControllerInactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<PerformanceOutputPlaybackControllerActiveState>(this));
}

PerformanceOutputPlaybackController::~PerformanceOutputPlaybackController() {
    // The tree reaches the playbacks below: no tick may outlive them.
    stopEngineThread();
    joinStoppedEngines();
    exitCurrentState();
    playback.reset();
}

Signal* PerformanceOutputPlaybackController::getSubscribedSignals() {
    static Signal signals[] = {PerformanceModeEntered, MappingModeEntered,  ProgrammingModeEntered,
                               DeckOutputFrame,        CrossfaderChanged,   PerformanceOutputResized,
                               BeatsPerMinuteChanged,  ApplicationClosing,  ProjectClosing,
                               ProjectLoaded,          DeactivatePerformance, PlaybackFinished,
                               CanvasResized,          SetFrameRate,        PerformanceEffectSelected,
                               PerformanceEffectChanged, EffectsActiveState, BrightnessContrastValues,
                               StrobeValues};
    // The count is derived from the array, so adding a signal needs no other change.
    subscribedSignalsCount = static_cast<int>(sizeof signals / sizeof signals[0]);
    return signals;
}

void PerformanceOutputPlaybackController::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    if (event->getSignal() == DeckOutputFrame) {
        // Within this engine's tick; never waits for the controller's lock.
        auto frame = std::dynamic_pointer_cast<FrameReadyEvent>(event);
        // Frames are dropped while inactive; ids other than 0 and 1 are ignored in storeDeckFrame.
        if (frame && active.load()) storeDeckFrame(frame->getComponentId(), frame->getPosition(), frame->getBitMap());
        return;
    }
    PlaybackController::receiveEvent(event);
    // Republished after the base controller has handled the event.
    if (changesEffects(event->getSignal())) updatePerformanceEffects();
}

void PerformanceOutputPlaybackController::storeDeckFrame(int deck, double position,
                                                         const std::shared_ptr<CBitMap>& bitmap) {
    BitmapPlayback* layer = deck == 0 ? deckAPlayback : deck == 1 ? deckBPlayback : nullptr;
    if (!layer) return;
    layer->setPosition(position);
    layer->setBitMap(bitmap);
}

void PerformanceOutputPlaybackController::installRoot() {
    // The root is swapped under the controller's lock.
    ControllerLock held(*this);
    // The old root is released as it is: it holds nothing to stop.
    playback = std::make_shared<PerformanceOutputPlayback>(this);
}

void PerformanceOutputPlaybackController::updatePerformanceEffects() {
    std::shared_ptr<Application> application = model();
    if (!application) return;
    auto snapshot = std::make_shared<EffectSnapshot>();
    snapshot->brightnessContrast = copyOf(application->getPerformanceBrightnessContrast());
    snapshot->strobe = copyOf(application->getPerformanceStrobe());
    snapshot->selected = copyOf(application->getPerformanceSelectedEffect());
    // Published as one pointer, so a tick sees either the old or the new snapshot as a whole.
    std::atomic_store(&published, std::shared_ptr<const EffectSnapshot>(snapshot));
}

void PerformanceOutputPlaybackController::applyEffectSnapshot() {
    std::shared_ptr<const EffectSnapshot> latest = std::atomic_load(&published);
    // Comparing pointers means an unchanged snapshot is copied only once, not on every tick.
    if (!latest || latest == applied) return;
    applied = latest;
    auto take = [](const std::shared_ptr<VisualEffect>& own, const std::shared_ptr<const VisualEffect>& copy) {
        // Copy-assignment into the existing object keeps the chains' pointers valid.
        if (copy) *own = *copy;
        else own->setEnabled(false);
    };
    take(brightnessContrastEffect, latest->brightnessContrast);
    take(strobeEffect, latest->strobe);
    take(selectedVisualEffect, latest->selected);
}

std::shared_ptr<Frame> PerformanceOutputPlaybackController::getFrame() {
    // Queued commands run before the frame is built, so this frame already reflects them.
    executeCommands();
    std::shared_ptr<Application> application = model();
    bool freeze = application && application->getFreeze();
    // While frozen, neither the tick event nor the effect time advances.
    if (!freeze || firstTick) {
        firstTick = false;
        EventBus::Instance().postEvent(std::make_shared<Event>(EngineTick));
        // Thousandths of a beat per frame at the engine's real rate.
        unsigned int bpm = attributes->getBpm();
        int framerate = attributes->getFramerate();
        if (bpm > 0 && framerate > 0) {
            // At 120 bpm and 30 fps: 60/120 gives 0.5 s per beat, 1000/0.5 gives 2000 thousandths
            // per second, /30 gives 66.67, truncated to 66 per frame.
            double step = 1000.0 / (60.0 / bpm) / framerate;
            attributes->setOutputEffectTime(attributes->getOutputEffectTime() + static_cast<uint64_t>(step));
        }
    }
    // Applied even when frozen, so effect edits still show on a frozen output.
    applyEffectSnapshot();
    Playback* source;
    // Blackout takes precedence over the global effect, which takes precedence over the plain
    // chain.
    if (application && application->getBlackout()) source = blackoutPlayback.get();
    else if (application && application->getGlobalEffectEnabled()) source = effectMixer.get();
    else source = plainMixer.get();
    return source->getFrame();
}

void PerformanceOutputPlaybackController::handleFrame(std::shared_ptr<Frame> frame) {
    // Sends the frame out, posts it with the aspect-ratio-preserved size, then updates the
    // frame-rate count.
    sendBitmapToTrellNetOutput(frame);
    sendFrameReadyEvent(PerformanceOutputFrame, frame, attributes->getAspectRatioPreservedWidth(),
                        attributes->getAspectRatioPreservedHeight());
    updateFps();
}
