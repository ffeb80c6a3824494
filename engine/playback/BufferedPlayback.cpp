/*
 * Wraps a source tree that a renderer thread advances while the engine thread takes finished
 * frames from a frame buffer. Each jump starts a new buffer generation, and the renderer checks
 * the generation it rendered under before stepping the source, so it never moves past a jump.
 * Queries are passed to the source under this object's lock.
 */
#include "playback/BufferedPlayback.h"

#include "core/ScopedLock.h"
#include "playback/PlaybackVisitor.h"

BufferedPlayback::BufferedPlayback(Playback* source)
    : Playback(source ? source->getVisualElementId() : 0,
               source ? source->getPlaybackAttributes() : std::shared_ptr<PlaybackAttributes>()),
      renderer(this),
      source(source) {
    // The source learns its parent before rendering starts; with no source the buffer is closed
    // and nothing renders.
    if (this->source) {
        this->source->setParent(this);
        renderer.start();
    } else {
        stopped = true;
        buffer.close();
    }
}

BufferedPlayback::~BufferedPlayback() {
    // The renderer is stopped and joined before the source is deleted.
    stop();
    delete source;
}

void BufferedPlayback::getFrameFromSource() {
    uint64_t generation;
    std::shared_ptr<Frame> frame;
    {
        ScopedLock guard(this);
        generation = buffer.getGeneration();
        frame = source->getFrame();
    }
    // Pushed outside the lock: a push may wait for room, and holding the lock meanwhile would
    // block the engine's jumps.
    buffer.pushFrame(frame, generation);
    ScopedLock guard(this);
    // After a jump the source already stands where the next frame is wanted.
    if (generation != buffer.getGeneration()) return;
    source->jumpToNextFrame();
    // At its end the source starts over from 0.
    if (source->finished()) source->jumpTo(0);
}

std::shared_ptr<Frame> BufferedPlayback::getFrame() { return buffer.getFrame(); }

bool BufferedPlayback::jumpToNextFrame() {
    // The engine only consumes the shown frame; the renderer is what moves the source.
    position = position + frameDistance();
    buffer.popFrame();
    return true;
}

bool BufferedPlayback::jumpTo(double ms) {
    if (ms == position) return true;
    position = ms;
    if (!source) return false;
    ScopedLock guard(this);
    bool result = source->jumpTo(ms);
    // The frame rendered for the old time is dropped.
    buffer.startNewGeneration();
    buffer.popFrame();
    return result;
}

double BufferedPlayback::getDuration() {
    if (!source) return 0.0;
    ScopedLock guard(this);
    return source->getDuration();
}

double BufferedPlayback::getBeggining() {
    if (!source) return 0.0;
    ScopedLock guard(this);
    return source->getBeggining();
}

double BufferedPlayback::getStartCell() {
    if (!source) return 0.0;
    ScopedLock guard(this);
    return source->getStartCell();
}

double BufferedPlayback::getDurationInCells() {
    if (!source) return 0.0;
    ScopedLock guard(this);
    return source->getDurationInCells();
}

int32_t BufferedPlayback::getPositionCell() {
    if (!source) return 0;
    ScopedLock guard(this);
    return source->getPositionCell();
}

void BufferedPlayback::recalculate() {
    if (!source) return;
    ScopedLock guard(this);
    position = source->getPosition();
}

void BufferedPlayback::acceptVisit(PlaybackVisitor* visitor) {
    if (source) source->acceptVisit(visitor);
    if (visitor) visitor->visit(this);
}

bool BufferedPlayback::stop() {
    if (stopped) return true;
    stopped = true;
    renderer.stop();
    // Frees a renderer waiting to push, and keeps it from waiting again.
    buffer.close();
    renderer.join();
    if (source) source->stop();
    return true;
}
