#pragma once

#include <atomic>

#include "core/Thread.h"

class BufferedPlayback;

// Renders the frames of a buffered playback ahead of the engine.
class RendererThread : public Thread {
public:
    explicit RendererThread(BufferedPlayback* playback) : playback(playback) {}
    ~RendererThread() override = default;

    void run() override;
    void stop() { running = false; }
    bool isRunning() const { return running; }

private:
    std::atomic<bool> running{true};
    BufferedPlayback* playback;
};
