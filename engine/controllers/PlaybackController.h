#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "bitmap.h"
#include "controllers/EngineClock.h"
#include "controllers/EngineTimer.h"
#include "controllers/PlayStates.h"
#include "core/AbstractStateMachine.h"
#include "model/CueSettingsEvent.h"
#include "playback/Frame.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"
#include "playback/commands/CommandBuffer.h"
#include "playback/commands/PlaybackCommandTarget.h"

class BlitterServiceWrapper;
class FFmpegServiceWrapper;
class PlaybackEngineThread;
class VisualPositionElement;

// The base of every controller that plays a tree: owns the tree, its shared
// attributes, the command queue and, while it runs, the engine thread that
// ticks the tree. The engine hands each frame back through handleFrame; the
// base offers the steps the subclasses make their frame handling of.
//
// The controller's state-machine lock guards its members. The engine holds it
// for each whole tick, so handlers and ticks never overlap. An engine stopped
// while this thread holds any controller's lock is not waited for there (its
// tick may be waiting for that very lock): it ends by itself at once and is
// joined as soon as the thread has let go of every controller lock.
class PlaybackController : public AbstractStateMachine, public PlaybackCommandTarget {
public:
    // Holds a controller's state-machine lock and counts, per thread, how many
    // controller locks the thread holds, so that no engine is joined under one.
    class ControllerLock {
    public:
        explicit ControllerLock(PlaybackController& controller);
        ~ControllerLock();
        ControllerLock(const ControllerLock&) = delete;
        ControllerLock& operator=(const ControllerLock&) = delete;
        static bool heldByThisThread();

    private:
        PlaybackController& controller;
    };

    PlaybackController(int width, int height, int initialState, int componentId);
    ~PlaybackController() override;

    Signal* getSubscribedSignals() override { return nullptr; }
    void receiveEvent(std::shared_ptr<Event> event) override;

    // Engine thread, with an empty pointer when there is nothing to show.
    virtual void handleFrame(std::shared_ptr<Frame> frame);
    virtual void handleBlackFrame(int durationInCells);

    void resize(int width, int height) override;
    void start(bool runThread);
    void startEngineThread(bool runThread);
    void stopEngineThread();
    void stop();
    void stopPlayback();
    bool isEngineRunning();

    void setPlayback(const std::shared_ptr<Playback>& root) override;
    std::shared_ptr<Playback> getPlayback() override;
    std::shared_ptr<PlaybackAttributes> getPlaybackAttributes() const override { return attributes; }

    // Any thread.
    void queuePlaybackCommand(const std::shared_ptr<Command>& command);
    void executeCommands();

    int getComponentID() const { return componentId; }
    // A frame rate from an event, truncated and kept inside an int.
    static int truncatedFramerate(double value);
    VisualPositionElement* getVisualPositionElementById(int64_t id);

    void sendFrameReadyEvent(Signal signal, std::shared_ptr<Frame> frame, int width, int height);
    // A black frame at the output size, lasting the given cells.
    void sendBlackFrameEvent(Signal signal, int durationInCells);
    std::shared_ptr<CBitMap> scaleFrameBitMap(std::shared_ptr<Frame> frame, int width, int height);
    void sendBitmapToTrellNetOutput(std::shared_ptr<Frame> frame);
    void updateFps();

    // Tells a preview's transport buttons the state the output is in: the
    // play-state signal of that preview, with this controller's component.
    void postPlayState(Signal signal, PlayStates state);

    // Both are kept for the next engine when none runs now.
    void changePlayState(PlayStates state);
    bool isPaused();
    PlayStates getPlayState();
    // Seek begin and end go straight to the engine; nothing happens without one.
    void sendEngineEvent(const std::shared_ptr<Event>& event);
    void seek(int cell);

    // The transport of one preview player: play command, seek start, seek,
    // seek end and resize, each under the player's own signal.
    struct PreviewTransportSignals {
        Signal playCommand, seekStart, seek, seekEnd, resized;
    };
    // What the active preview players do alike: their transport, project
    // closing and loading, and cue settings, full-layer and frame-rate
    // changes. False for any other event.
    bool handlePreviewEvent(const std::shared_ptr<Event>& event, const PreviewTransportSignals& transport);

    void cueVisualSettingsChanged(CueSettingsEvent& event);
    void cueMixingSettingsChanged(CueSettingsEvent& event);
    void cueEffectSettingsChanged(CueSettingsEvent& event);
    void cueFullLayerOccupyChanged(int64_t id, bool occupied);

    std::shared_ptr<PlaybackEngineThread> getEngine();
    // The clock of the engines started from now on and of the frame counter.
    void setEngineClock(const std::shared_ptr<EngineClock>& clock);
    // Waits for the engines stopped under a lock; only on a thread holding no
    // controller lock, where it is also done after every event.
    void joinStoppedEngines();

protected:
    std::shared_ptr<PlaybackEngineThread> engine;
    std::shared_ptr<PlaybackAttributes> attributes;
    std::shared_ptr<Playback> playback;
    std::shared_ptr<FFmpegServiceWrapper> videoService;
    std::shared_ptr<BlitterServiceWrapper> blitterService;
    CommandBuffer commands;
    PlayStates playState;
    int componentId;
    int framesCounted;
    std::shared_ptr<EngineClock> clock;
    EngineTimer fpsTimer;
    // Whether the last frame came from a playing tree: the first black frame
    // after it is the end of a sequence played once (or a stop).
    std::atomic<bool> framesShown{false};
    // On a black frame: true once, for the first after shown frames.
    bool blackAfterShownFrames() { return framesShown.exchange(false); }

private:
    // A black canvas for the LED output while nothing is shown, kept while
    // the canvas keeps its size: the output is fed at every tick.
    std::shared_ptr<CBitMap> blackCanvas(int width, int height);
    std::mutex blackCanvasLock;
    std::shared_ptr<CBitMap> keptBlackCanvas;
    int keptBlackWidth = 0;
    int keptBlackHeight = 0;
    // Handles an event of one of the transport signals; false for any other.
    bool handlePreviewTransport(const std::shared_ptr<Event>& event, const PreviewTransportSignals& transport);

    std::vector<std::shared_ptr<PlaybackEngineThread>> stoppedEngines;
};
