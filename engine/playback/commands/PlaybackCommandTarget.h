#pragma once

#include <memory>

class Playback;
class PlaybackAttributes;

// What a queued command may change on the controller that runs it. The
// playback controllers implement it; commands know nothing more of them.
class PlaybackCommandTarget {
public:
    virtual ~PlaybackCommandTarget() = default;

    virtual std::shared_ptr<PlaybackAttributes> getPlaybackAttributes() const = 0;
    virtual std::shared_ptr<Playback> getPlayback() = 0;
    virtual void setPlayback(const std::shared_ptr<Playback>& root) = 0;
    virtual void resize(int width, int height) = 0;
};
