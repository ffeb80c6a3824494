#pragma once

#include <memory>
#include <mutex>

#include "core/EventListener.h"

class VideoPlayer;

// What the bus holds for a preview player. It subscribes to nothing by
// itself: the player's creator registers it for the signals of its preview.
// Frames arrive on engine threads while the GUI thread may be deleting the
// player, so every hand-over runs under a lock that the player's destructor
// takes to detach it; nothing is posted on the bus under that lock.
class VideoPlayerEventListener : public EventListener {
public:
    explicit VideoPlayerEventListener(VideoPlayer* player) : player(player) {}

    void receiveEvent(std::shared_ptr<Event> event) override;

    // No event reaches the player after this returns.
    void detach();
    // Held while an event is handed over; the player takes it to change what
    // a delivery may touch.
    std::recursive_mutex& deliveryLock() { return mutex; }

private:
    std::recursive_mutex mutex;
    VideoPlayer* player;
};
