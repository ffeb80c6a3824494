/*
 * Connects one preview's surface, transport buttons, position slider and time label to the engine
 * for a single componentId. User actions are posted as events tagged with that id, and frame and
 * play-state events for the same id are shown back in the widgets. Any widget may be null, and
 * follow clears a member pointer when its widget is destroyed, so every use checks it first. Frame
 * data reaches the slider and label through signals emitted from receiveEvent; play state goes
 * through runOnGuiThread.
 */
#include "preview/VideoPlayer.h"

#include <algorithm>
#include <mutex>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QThread>

#include "common/EnginePost.h"
#include "common/GuiThreadListener.h"
#include "controllers/ControllerEvents.h"
#include "playback/FrameReadyEvent.h"
#include "preview/VideoControls.h"
#include "preview/VideoPlayerEventListener.h"
#include "preview/VideoSurface.h"
#include "preview/VideoSurfaceArea.h"

namespace {

// The frame line around the surface inside its area.
const int kAreaBorder = 6;

// A play state paired with a short; outgoing requests send -1 as the second value.
typedef GenericPairEvent<PlayStates, short> PlayStateEvent;

}  // namespace

VideoPlayer::VideoPlayer(VideoSurfaceArea* area, VideoSurface* surface, VideoControls* controls, QSlider* slider,
                         QLabel* label, int componentId)
    : componentId(componentId),
      area(area),
      surface(surface),
      controls(controls),
      slider(slider),
      label(label),
      listener(std::make_shared<VideoPlayerEventListener>(this)) {
    if (area) connect(area, &VideoSurfaceArea::videoSurfaceAreaResized, this, &VideoPlayer::resize);
    if (controls) {
        connect(controls->getLoopButton(), &QPushButton::clicked, this, &VideoPlayer::loop);
        connect(controls->getPlayButton(), &QPushButton::clicked, this, &VideoPlayer::play);
        connect(controls->getPlayUntillLastFrameButton(), &QPushButton::clicked, this, &VideoPlayer::playToLastFrame);
        connect(controls->getPauseButton(), &QPushButton::clicked, this, &VideoPlayer::pause);
        connect(controls->getStopButton(), &QPushButton::clicked, this, &VideoPlayer::stop);
    }
    if (slider) {
        connect(slider, &QSlider::sliderMoved, this, &VideoPlayer::seek);
        connect(slider, &QSlider::sliderPressed, this, &VideoPlayer::seekStart);
        connect(slider, &QSlider::sliderReleased, this, &VideoPlayer::seekEnd);
        // The signal is emitted from receiveEvent. Qt's automatic connection queues it to this
        // object's thread when it is emitted from another thread.
        connect(this, &VideoPlayer::updateSliderSignal, this, &VideoPlayer::updateSlider);
    }
    if (label) connect(this, &VideoPlayer::updateTimeSignal, this, &VideoPlayer::updateTimeLabel);
    // The members are passed by reference so that the destroyed handler clears the field itself.
    follow(this->area);
    follow(this->surface);
    follow(this->controls);
    follow(this->slider);
    follow(this->label);
}

VideoPlayer::~VideoPlayer() { listener->detach(); }

template <typename Widget>
void VideoPlayer::follow(Widget*& widget) {
    if (!widget) return;
    // Direct: the pointer is gone before the widget's memory is.
    connect(
        widget, &QObject::destroyed, this,
        [this, &widget] {
            // The pointer is cleared under the listener's delivery lock, so the clear is
            // serialised with anything else holding that lock.
            std::lock_guard<std::recursive_mutex> guard(listener->deliveryLock());
            widget = nullptr;
        },
        Qt::DirectConnection);
}

void VideoPlayer::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    const Signal signal = event->getSignal();
    // Only frames for this player's component are shown; others on the same signal are ignored.
    if (signal == frameReadySignal && event->getComponentId() == componentId) {
        auto frame = std::dynamic_pointer_cast<FrameReadyEvent>(event);
        if (!frame) return;
        if (surface) surface->showFrame(frame->getBitMap());
        // The slider range ends at duration - 1: a 100-frame clip gives 0..99.
        if (slider) Q_EMIT updateSliderSignal(frame->getPosition(), frame->getDuration() - 1);
        if (label) {
            const TimesInBeats& times = frame->getTimesInBeats();
            Q_EMIT updateTimeSignal(times.hundredths, times.beat, times.bar);
        }
        return;
    }
    if (signal == playStateChangedSignal && event->getComponentId() == componentId) {
        auto state = std::dynamic_pointer_cast<PlayStateEvent>(event);
        if (!state) return;
        const PlayStates value = state->getFirst();
        // The buttons are the GUI thread's; feedback from elsewhere goes there first.
        runOnGuiThread(this, [this, value] { showPlayState(value); });
    }
}

void VideoPlayer::showPlayState(PlayStates state) {
    if (!controls) return;
    QPushButton* button = nullptr;
    switch (state) {
    case PLAY_STATE_LOOP:
        button = controls->getLoopButton();
        break;
    case PLAY_STATE_PLAY:
        button = controls->getPlayButton();
        break;
    case PLAY_STATE_PLAY_TO_LAST_FRAME:
        button = controls->getPlayUntillLastFrameButton();
        break;
    case PLAY_STATE_PAUSE:
        button = controls->getPauseButton();
        break;
    case PLAY_STATE_STOP:
        button = controls->getStopButton();
        break;
    }
    if (!button) return;
    // blockSignals returns the previous state, which is restored rather than forced to false.
    // Checking the button inside the exclusive group unchecks the others.
    const bool blocked = button->blockSignals(true);
    button->setChecked(true);
    button->blockSignals(blocked);
}

template <typename E>
void VideoPlayer::post(std::shared_ptr<E> event) {
    // Every outgoing event is tagged with this player's componentId before EnginePost sends it.
    EnginePost::post(std::shared_ptr<Event>(ControllerEvents::forComponent(std::move(event), componentId)));
}

void VideoPlayer::postPlayState(PlayStates state) { post(std::make_shared<PlayStateEvent>(playStateSignal, state, -1)); }

void VideoPlayer::loop() { postPlayState(PLAY_STATE_LOOP); }
void VideoPlayer::play() { postPlayState(PLAY_STATE_PLAY); }
void VideoPlayer::playToLastFrame() { postPlayState(PLAY_STATE_PLAY_TO_LAST_FRAME); }
void VideoPlayer::pause() { postPlayState(PLAY_STATE_PAUSE); }
void VideoPlayer::stop() { postPlayState(PLAY_STATE_STOP); }

void VideoPlayer::seekStart() {
    // seeking stays true from press to release. Meanwhile updateSlider skips frame updates, so the
    // handle does not jump under the user's drag.
    seeking = true;
    post(std::make_shared<Event>(seekStartSignal));
}

void VideoPlayer::seek(int position) { post(std::make_shared<GenericEvent<int>>(seekSignal, position)); }

void VideoPlayer::seekEnd() {
    seeking = false;
    post(std::make_shared<Event>(seekEndSignal));
}

void VideoPlayer::resize() {
    if (!area) return;
    // The engine cannot render a frame of no pixels: a collapsed area asks for one.
    const int width = std::max(1, area->width() - kAreaBorder);
    const int height = std::max(1, area->height() - kAreaBorder);
    post(std::make_shared<GenericPairEvent<int, int>>(resizeSignal, width, height));
}

void VideoPlayer::updateSlider(int position, int maximum) {
    // The range is set again on each frame, since every frame brings its own duration.
    if (seeking || !slider) return;
    slider->setMinimum(0);
    slider->setMaximum(maximum);
    slider->setValue(position);
}

void VideoPlayer::updateTimeLabel(int hundredths, int beat, int bar) {
    // Example: bar 3, beat 2, hundredths 5 shows "3:2:05".
    if (label) label->setText(QString::asprintf("%d:%d:%02d", bar, beat, hundredths));
}
