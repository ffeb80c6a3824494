#pragma once

#include <memory>

#include <QObject>

#include "controllers/PlayStates.h"
#include "core/EventListener.h"

class QLabel;
class QSlider;
class VideoControls;
class VideoPlayerEventListener;
class VideoSurface;
class VideoSurfaceArea;

// Binds the widgets of one preview to the playback controller behind it,
// knowing that controller only by the seven signal numbers and the component
// id its creator gives it: it shows the frames that come under the frame
// signal, follows the play-state feedback, and posts the transport buttons,
// the slider's seeks and the area's size. Every widget is optional.
class VideoPlayer : public QObject, public EventListener {
    Q_OBJECT
public:
    VideoPlayer(VideoSurfaceArea* area, VideoSurface* surface, VideoControls* controls, QSlider* slider, QLabel* label,
                int componentId);
    ~VideoPlayer() override;

    void setFrameReadySignal(Signal signal) { frameReadySignal = signal; }
    void setPlayStateSignal(Signal signal) { playStateSignal = signal; }
    void setPlayStateChangedSignal(Signal signal) { playStateChangedSignal = signal; }
    void setSeekStartSignal(Signal signal) { seekStartSignal = signal; }
    void setSeekSignal(Signal signal) { seekSignal = signal; }
    void setSeekEndSignal(Signal signal) { seekEndSignal = signal; }
    void setResizeSignal(Signal signal) { resizeSignal = signal; }

    // For the creator to register with the bus, with the signals to deliver.
    std::shared_ptr<VideoPlayerEventListener> getEventListener() const { return listener; }

    // On the posting thread: frames come from engine threads.
    void receiveEvent(std::shared_ptr<Event> event) override;
    // GUI thread: checks the button of the state without posting its command.
    void showPlayState(PlayStates state);

Q_SIGNALS:
    void updateSliderSignal(int position, int maximum);
    void updateTimeSignal(int hundredths, int beat, int bar);

public Q_SLOTS:
    void loop();
    void play();
    void playToLastFrame();
    void pause();
    void stop();
    void seekStart();
    void seek(int position);
    void seekEnd();
    // Asks for frames as large as the area leaves room for.
    void resize();
    void updateSlider(int position, int maximum);
    void updateTimeLabel(int hundredths, int beat, int bar);

private:
    void postPlayState(PlayStates state);
    // Stamped with the player's component id.
    template <typename E>
    void post(std::shared_ptr<E> event);
    // Forgets a widget when its form deletes it.
    template <typename Widget>
    void follow(Widget*& widget);

    Signal frameReadySignal = NoSignal;
    Signal playStateSignal = NoSignal;
    Signal playStateChangedSignal = NoSignal;
    Signal seekStartSignal = NoSignal;
    Signal seekSignal = NoSignal;
    Signal seekEndSignal = NoSignal;
    Signal resizeSignal = NoSignal;
    const int componentId;
    VideoSurfaceArea* area;
    VideoSurface* surface;
    VideoControls* controls;
    QSlider* slider;
    QLabel* label;
    bool seeking = false;
    std::shared_ptr<VideoPlayerEventListener> listener;
};
