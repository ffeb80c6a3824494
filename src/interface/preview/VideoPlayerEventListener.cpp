#include "preview/VideoPlayerEventListener.h"

#include <QMetaObject>
#include <QThread>

#include "preview/VideoPlayer.h"

void VideoPlayerEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    const Signal signal = event->getSignal();
    if (signal == ProgrammingModeEntered || signal == PerformanceModeEntered) {
        // A size request posts to a playback controller, which may hold its
        // own lock while its engine thread waits here with a frame: it is
        // never made under the lock. On the player's own thread nothing can
        // delete the player meanwhile; from elsewhere it is queued there.
        VideoPlayer* target = nullptr;
        {
            std::lock_guard<std::recursive_mutex> guard(mutex);
            target = player;
            if (target && QThread::currentThread() != target->thread()) {
                QMetaObject::invokeMethod(target, &VideoPlayer::resize, Qt::QueuedConnection);
                return;
            }
        }
        if (target) target->resize();
        return;
    }
    // Frames and play states are handed over without posting anything.
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (player) player->receiveEvent(event);
}

void VideoPlayerEventListener::detach() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    player = nullptr;
}
