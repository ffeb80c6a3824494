#include "preview/VideoPlayerEventListener.h"

#include "preview/VideoPlayer.h"

void VideoPlayerEventListener::receiveEvent(std::shared_ptr<Event> event) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (player && event) player->receiveEvent(event);
}

void VideoPlayerEventListener::detach() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    player = nullptr;
}
