/*
 * Keeps a layer's child playbacks in a vector guarded by the tree lock, which is the attributes'
 * lock or else the node's own. jumpTo picks the first child whose time contains the position,
 * stops the child that played before, and passes the new one a time relative to its start.
 * getFrame relays that child's frame, restamped with the layer's cells. Removing children marks
 * the cached longest end and cell count stale, and getDuration and getDurationInCells rebuild them
 * only when they are stale.
 */
#include "playback/SequencePlayback.h"

#include <algorithm>
#include <cmath>

#include "core/ScopedLock.h"
#include "core/Trace.h"
#include "playback/PlaybackVisitor.h"

SequencePlayback::SequencePlayback(int64_t id, const std::shared_ptr<PlaybackAttributes>& attributes)
    : Playback(id, attributes) {}

// Children are owned, so each one is deleted here under the lock.
SequencePlayback::~SequencePlayback() {
    ScopedLock guard(treeLock());
    for (Playback* child : children) delete child;
    children.clear();
    currentChild = nullptr;
}

Lock* SequencePlayback::treeLock() const {
    const auto& attributes = getPlaybackAttributes();
    // Falls back to ownLock when the node has no attributes, so a layer without attributes still
    // serialises changes to its list.
    return attributes ? &attributes->getLock() : &ownLock;
}

void SequencePlayback::addPlayback(Playback* playback) {
    if (!playback) {
        T_StaticSingleton<Trace>::Instance().UserError("A layer was given no playback to add");
        return;
    }
    ScopedLock guard(treeLock());
    // The child gets this node as its parent and the layer's attributes before it joins the list.
    playback->setParent(this);
    playback->setPlaybackAttributes(getPlaybackAttributes());
    children.push_back(playback);
    playback->timingChanged();
}

void SequencePlayback::removePlayback(Playback* playback) { takeOut(playback, true); }

void SequencePlayback::releasePlayback(Playback* playback) { takeOut(playback, false); }

void SequencePlayback::takeOut(Playback* playback, bool destroy) {
    if (!playback) return;
    ScopedLock guard(treeLock());
    int64_t id = playback->getVisualElementId();
    // Matching is by element id, not by pointer, so every child of the same element is taken out.
    // currentChild is cleared when it is one of them, so getFrame never reads a removed node.
    for (auto it = children.begin(); it != children.end();) {
        if (*it && (*it)->getVisualElementId() == id) {
            if (currentChild && currentChild->getVisualElementId() == id) currentChild = nullptr;
            Playback* child = *it;
            it = children.erase(it);
            if (destroy)
                delete child;
            else
                child->setParent(nullptr);
        } else {
            ++it;
        }
    }
    // Runs even when nothing matched, so the cached timing is always rebuilt afterwards.
    childTimingChanged();
    timingChanged();
}

void SequencePlayback::replace(Playback* old, Playback* replacement) {
    if (!old || !replacement) return;
    ScopedLock guard(treeLock());
    int64_t id = old->getVisualElementId();
    replacement->setParent(this);
    bool placed = false;
    for (auto it = children.begin(); it != children.end();) {
        // The first matching child is overwritten in place, which keeps its order, and later
        // matches are erased. Each replaced child is deleted, and the replacement itself is
        // skipped, so it is never deleted.
        if (*it && *it != replacement && (*it)->getVisualElementId() == id) {
            if (currentChild && currentChild->getVisualElementId() == id) currentChild = replacement;
            Playback* doomed = *it;
            if (!placed) {
                *it = replacement;
                placed = true;
                ++it;
            } else {
                // The replacement stands once in the list, however many children it replaces.
                it = children.erase(it);
            }
            delete doomed;
        } else {
            ++it;
        }
    }
    replacement->timingChanged();
}

bool SequencePlayback::jumpTo(double ms) {
    ScopedLock guard(treeLock());
    position = ms;
    Playback* previous = currentChild;
    currentChild = nullptr;
    for (Playback* child : children) {
        // The first child in list order that contains the time wins, so an overlapping child later
        // in the list is not chosen.
        if (child && child->containsTime(ms)) {
            currentChild = child;
            break;
        }
    }
    // The element that played before gives back its decoder and pictures.
    if (previous && previous != currentChild) previous->stop();
    // The child gets a time relative to its start, truncated to whole milliseconds: a layer at
    // 5300 with a child starting at 2000.7 asks the child for 3300.
    if (currentChild) return currentChild->jumpTo(ms - std::trunc(currentChild->getBeggining()));
    // In a gap between children nothing is drawn, yet true is returned until the layer reports it
    // has finished.
    return !finished();
}

// Advances the layer's own position by one frame step and runs the child selection again.
bool SequencePlayback::jumpToNextFrame() { return jumpTo(position + frameDistance()); }

std::shared_ptr<Frame> SequencePlayback::getFrame() {
    ScopedLock guard(treeLock());
    // A disabled layer, or a position in a gap, returns null.
    if (!currentChild || !isEnabled()) return nullptr;
    std::shared_ptr<Frame> frame = currentChild->getFrame();
    if (frame) {
        // The frame is restamped with the layer's total cells and position cell, not the child's.
        frame->setDuration(static_cast<int32_t>(getDurationInCells()));
        frame->setPosition(getPositionCell());
    }
    return frame;
}

void SequencePlayback::childTimingChanged() { timingStale.store(true); }

void SequencePlayback::refreshTiming() {
    // Cleared before the children are read: a change meanwhile marks it again.
    if (!timingStale.exchange(false)) return;
    double end = 0.0;
    double cells = 0.0;
    // The end and the cells are maxima taken separately over all children. A child ending at 4000
    // ms that starts at cell 10 and lasts 6 cells gives 4000 and 16.
    for (Playback* child : children) {
        if (!child) continue;
        end = std::max(end, child->getEnd());
        cells = std::max(cells, child->getStartCell() + child->getDurationInCells());
    }
    longestEnd = end;
    longestCells = cells;
}

double SequencePlayback::getDuration() {
    ScopedLock guard(treeLock());
    // Called with the lock held, because refreshTiming reads the children.
    refreshTiming();
    return longestEnd;
}

double SequencePlayback::getDurationInCells() {
    ScopedLock guard(treeLock());
    refreshTiming();
    return longestCells;
}

void SequencePlayback::acceptVisit(PlaybackVisitor* visitor) {
    if (visitor) visitor->visit(this);
}

bool SequencePlayback::stop() {
    ScopedLock guard(treeLock());
    bool all = true;
    // Every child is asked to stop, even after one fails; the result is true only if all of them
    // succeed.
    for (Playback* child : children)
        if (child && !child->stop()) all = false;
    return all;
}

void SequencePlayback::recalculate() {
    const auto& attributes = getPlaybackAttributes();
    if (!attributes || attributes->getBpm() == 0) return;
    // Rescales the position by previous over new bpm to keep the same musical place: going from
    // 120 to 60 bpm turns position 3000 into 6000. A bpm of 0 leaves the position unchanged.
    position = (static_cast<double>(attributes->getPreviousBpm()) / attributes->getBpm()) * position;
}
