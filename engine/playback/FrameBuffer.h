#pragma once

#include <cstdint>
#include <memory>

#include "core/Lock.h"
#include "playback/Frame.h"

// A one-slot hand-over of frames from a renderer thread to the engine thread.
class FrameBuffer : public Lock {
public:
    FrameBuffer() = default;
    ~FrameBuffer() override = default;

    // Waits until a frame is buffered and answers it without taking it out;
    // answers no frame once the buffer is closed.
    std::shared_ptr<Frame> getFrame();
    // Waits until the slot is free; drops the frame when the next one was to be dismissed.
    void pushFrame(const std::shared_ptr<Frame>& frame);
    // As pushFrame, dropping the frame when it was made before the last
    // startNewGeneration: a frame rendered for a time the engine left.
    void pushFrame(const std::shared_ptr<Frame>& frame, uint64_t generation);
    std::shared_ptr<Frame> popFrame();
    void dismissNextFrame();
    uint64_t getGeneration();
    void startNewGeneration();
    // Wakes every waiter; later pushes are dropped and reads answer no frame.
    void close();

private:
    bool stale(uint64_t frameGeneration) const { return frameGeneration != generation; }

    std::shared_ptr<Frame> frame;
    bool empty = true;
    bool dismissNext = false;
    bool closed = false;
    uint64_t generation = 0;
};
