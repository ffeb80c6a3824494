/*
 * A single slot guarded by the object's own Lock. pushFrame waits for the slot to empty and
 * getFrame waits for it to fill, reading without emptying it, while popFrame empties it without
 * waiting and wakes a pusher. dismissNext drops exactly one push, a versioned push gives up once
 * startNewGeneration has moved on, and close empties the slot and wakes every waiter for good.
 */
#include "playback/FrameBuffer.h"

#include "core/ScopedLock.h"

std::shared_ptr<Frame> FrameBuffer::getFrame() {
    ScopedLock guard(this);
    while (empty && !closed) wait();
    // close resets the slot and sets empty, so a waiter woken by it leaves the loop and answers no
    // frame.
    return closed ? nullptr : frame;
}

void FrameBuffer::pushFrame(const std::shared_ptr<Frame>& newFrame) {
    ScopedLock guard(this);
    while (!empty && !closed) wait();
    if (closed) return;
    // The flag is consumed by one push, so the push after it lands normally.
    if (dismissNext) {
        dismissNext = false;
        return;
    }
    frame = newFrame;
    empty = false;
    notify();
}

void FrameBuffer::pushFrame(const std::shared_ptr<Frame>& newFrame, uint64_t frameGeneration) {
    ScopedLock guard(this);
    while (!empty && !closed && !stale(frameGeneration)) wait();
    if (closed || stale(frameGeneration)) return;
    if (dismissNext) {
        dismissNext = false;
        return;
    }
    frame = newFrame;
    empty = false;
    notify();
}

std::shared_ptr<Frame> FrameBuffer::popFrame() {
    ScopedLock guard(this);
    // Never waits: an empty slot answers no frame at once.
    if (empty) return nullptr;
    std::shared_ptr<Frame> taken = frame;
    frame.reset();
    empty = true;
    // Wakes a renderer waiting in pushFrame for the slot to free.
    notify();
    return taken;
}

void FrameBuffer::dismissNextFrame() {
    ScopedLock guard(this);
    dismissNext = true;
}

uint64_t FrameBuffer::getGeneration() {
    ScopedLock guard(this);
    return generation;
}

void FrameBuffer::startNewGeneration() {
    ScopedLock guard(this);
    ++generation;
    // A renderer waiting to push a frame of the old generation gives it up.
    notify();
}

void FrameBuffer::close() {
    ScopedLock guard(this);
    closed = true;
    frame.reset();
    empty = true;
    // At most one engine reader and one renderer wait here.
    notify();
    notify();
}
