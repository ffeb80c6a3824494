/*
 * Base behaviour shared by every node of a playback tree. It keeps the node's entry in its
 * attributes' id index in step with the node's life, and derives the end, cell and finish tests
 * from the virtual duration and position. Without attributes it falls back to 25 ms frames and 120
 * bpm.
 */
#include "playback/Playback.h"

#include <cmath>
#include <cstring>

#include "core/HostFunctions.h"

Playback::Playback(int64_t visualElementId, const std::shared_ptr<PlaybackAttributes>& attributes)
    : visualElementId(visualElementId), playbackAttributes(attributes) {}

Playback::~Playback() {
    // The id index must never name a destroyed node.
    if (playbackAttributes) playbackAttributes->removeVisualPlayback(visualElementId, this);
}

void Playback::setPlaybackAttributes(const std::shared_ptr<PlaybackAttributes>& attributes) {
    if (playbackAttributes == attributes) return;
    // Only the node registered for its id moves its entry to the new attributes; for any other
    // node only the pointer changes.
    if (playbackAttributes && playbackAttributes->getVisualPlayback(visualElementId) == this) {
        playbackAttributes->removeVisualPlayback(visualElementId, this);
        if (attributes) attributes->setVisualPlayback(visualElementId, this);
    }
    playbackAttributes = attributes;
}

void Playback::timingChanged() {
    // Every ancestor up to the root is told, nearest first.
    for (Playback* ancestor = parent; ancestor; ancestor = ancestor->parent) ancestor->childTimingChanged();
}

bool Playback::containsTime(double ms) {
    double beginning = getBeggining();
    // Half-open: a node no longer contains the time exactly at its beginning plus its duration.
    return ms >= beginning && ms < beginning + getDuration();
}

bool Playback::stop() { return true; }

bool Playback::jumpFor(double ms) { return jumpTo(getPosition() + ms); }

bool Playback::finished() { return getPosition() >= getDuration(); }

bool Playback::willFinishOnNextJump() {
    double remaining = getDuration() - getPosition();
    // True only while time remains and one more frame step covers it.
    if (remaining <= 0) return false;
    return frameDistance() >= remaining;
}

double Playback::timeUntilEnd() { return getDuration() - getPosition(); }

double Playback::getEnd() { return getBeggining() + getDuration(); }

bool Playback::jumpToCell(int cell) { return jumpTo(cell * PlaybackAttributes::cellDuration(bpm())); }

int32_t Playback::getPositionCell() {
    double duration = getDuration();
    double cells = getDurationInCells();
    // A node without length or cells stands at its first cell.
    if (!(duration > 0.0) || !(cells > 0.0)) return 0;
    // Example: a duration of 4000 ms over 8 cells is 500 ms a cell, so position 1250 ms is cell
    // trunc(2.5) = 2.
    double cell = std::trunc(getPosition() / (duration / cells));
    if (!std::isfinite(cell)) return 0;
    if (cell > INT32_MAX) return INT32_MAX;
    if (cell < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(cell);
}

CBitMap* Playback::copySourceBitMap(CBitMap* source) {
    if (!source) return nullptr;
    int width = bitmapWidth(*source);
    int height = bitmapHeight(*source);
    // The copy is a new bitmap handed to the caller, at the source's size.
    CBitMap* copy = AllocBitmap(width, height, 32, 0);
    if (!copy) return nullptr;
    if (height > 0 && source->data && copy->data) {
        // Rows are copied one by one: the two strides need not agree.
        int rowBytes = source->rowBytes < copy->rowBytes ? source->rowBytes : copy->rowBytes;
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(copy->data) + static_cast<size_t>(y) * copy->rowBytes,
                        static_cast<const uint8_t*>(source->data) + static_cast<size_t>(y) * source->rowBytes,
                        rowBytes > 0 ? rowBytes : 0);
    }
    return copy;
}

double Playback::frameDistance() const { return playbackAttributes ? playbackAttributes->getFrameDistance() : 25.0; }

unsigned int Playback::bpm() const { return playbackAttributes ? playbackAttributes->getBpm() : 120; }
