#pragma once

#include <atomic>
#include <memory>

#include "controllers/PlaybackController.h"
#include "model/VisualEffect.h"
#include "playback/BitmapPlayback.h"
#include "playback/Mixer.h"
#include "playback/PlaybackEffect.h"

// The one clock of performance mode: each tick makes the decks play one frame,
// mixes deck B over deck A by the crossfader, applies the performance effects
// (or the blackout) and feeds the LEDs and the previews.
//
// Deck frames arrive on this engine's own thread within its tick; they are
// stored in the deck layers without the controller's lock, so the GUI thread
// may hold that lock while it stops the engine.
class PerformanceOutputPlaybackController : public PlaybackController {
public:
    enum StateId { INACTIVE_STATE = 0, ACTIVE_STATE = 1 };

    // The root of the tree: every frame asks the controller.
    class PerformanceOutputPlayback : public Playback {
    public:
        explicit PerformanceOutputPlayback(PerformanceOutputPlaybackController* controller);
        std::shared_ptr<Frame> getFrame() override;
        bool jumpTo(double ms) override;
        bool jumpToNextFrame() override { return true; }
        double getDuration() override { return 0.0; }
        double getBeggining() override { return 0.0; }
        double getPosition() override { return 0.0; }
        double getStartCell() override { return 0.0; }
        double getDurationInCells() override { return 0.0; }
        void acceptVisit(PlaybackVisitor*) override {}

    private:
        PerformanceOutputPlaybackController* controller;
    };

    PerformanceOutputPlaybackController(int width, int height);
    ~PerformanceOutputPlaybackController() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;
    void handleFrame(std::shared_ptr<Frame> frame) override;

    // Engine thread.
    std::shared_ptr<Frame> getFrame();
    void storeDeckFrame(int deck, double position, const std::shared_ptr<CBitMap>& bitmap);

    // Takes copies of the model's performance effects; call it on the thread
    // that changes them (the GUI thread). The engine picks them up next frame.
    void updatePerformanceEffects();

    BitmapPlayback& getDeckAPlayback() { return *deckAPlayback; }
    BitmapPlayback& getDeckBPlayback() { return *deckBPlayback; }
    void installRoot();
    void setActive(bool flag) { active = flag; }

private:
    struct EffectSnapshot {
        std::shared_ptr<const VisualEffect> brightnessContrast;
        std::shared_ptr<const VisualEffect> strobe;
        std::shared_ptr<const VisualEffect> selected;
    };
    // Engine thread: the effect playbacks' own objects take the latest copies.
    void applyEffectSnapshot();

    // Playbacks owned by the mixers; the pointers stay valid with them.
    BitmapPlayback* deckAPlayback;
    BitmapPlayback* deckBPlayback;
    std::unique_ptr<Mixer> deckMixer;
    std::unique_ptr<Mixer> effectMixer;
    std::unique_ptr<Mixer> plainMixer;
    PlaybackEffect* plainBrightnessContrast;
    PlaybackEffect* effectBrightnessContrast;
    std::unique_ptr<PlaybackEffect> plainStrobe;
    std::unique_ptr<PlaybackEffect> effectStrobe;
    std::unique_ptr<PlaybackEffect> selectedEffect;
    std::unique_ptr<BitmapPlayback> blackoutPlayback;
    bool firstTick = true;

    // Read by the engine only; the GUI's changes arrive through published copies.
    std::shared_ptr<VisualEffect> brightnessContrastEffect;
    std::shared_ptr<VisualEffect> strobeEffect;
    std::shared_ptr<VisualEffect> selectedVisualEffect;
    std::shared_ptr<const EffectSnapshot> published;
    std::shared_ptr<const EffectSnapshot> applied;
    std::atomic<bool> active{false};
};
