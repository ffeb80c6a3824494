/*
 * Holds one shared bitmap that a controller may swap from another thread and turns it into a
 * single frame over the output. Every access to the bitmap goes under the tree's lock, or under
 * the object's own lock when there are no attributes.
 */
#include "playback/BitmapPlayback.h"

#include <cstring>

#include "core/HostFunctions.h"
#include "core/ScopedLock.h"

BitmapPlayback::BitmapPlayback(const std::shared_ptr<PlaybackAttributes>& attributes) : Playback(0, attributes) {}

Lock* BitmapPlayback::treeLock() {
    const auto& attributes = getPlaybackAttributes();
    return attributes ? &attributes->getLock() : &ownLock;
}

void BitmapPlayback::createBitMap(int width, int height) {
    // On allocation failure the current bitmap stays as it was.
    CBitMap* made = AllocBitmap(width, height, 32, 3);
    if (!made) return;
    // Whole rows, padding included.
    if (height > 0) std::memset(made->data, 255, static_cast<size_t>(made->rowBytes) * static_cast<size_t>(height));
    setBitMap(std::shared_ptr<CBitMap>(made, &ReleaseBitmap));
}

void BitmapPlayback::setBitMap(const std::shared_ptr<CBitMap>& newBitmap) {
    std::shared_ptr<CBitMap> old;
    ScopedLock guard(treeLock());
    // The previous bitmap is held in old, declared before the guard, so it is released only after
    // the lock is let go.
    old.swap(bitmap);
    bitmap = newBitmap;
}

std::shared_ptr<CBitMap> BitmapPlayback::getBitMap() {
    ScopedLock guard(treeLock());
    return bitmap;
}

std::shared_ptr<Frame> BitmapPlayback::getFrame() {
    ScopedLock guard(treeLock());
    if (!bitmap) return nullptr;
    const auto& attributes = getPlaybackAttributes();
    // The frame covers the output's aspect-preserved size, or the bitmap's own size when there are
    // no attributes.
    int W = attributes ? attributes->getAspectRatioPreservedWidth() : bitmapWidth(*bitmap);
    int H = attributes ? attributes->getAspectRatioPreservedHeight() : bitmapHeight(*bitmap);
    auto frame = std::make_shared<Frame>();
    frame->setDestinationRectangle(CRect{0, 0, static_cast<int16_t>(H), static_cast<int16_t>(W)});
    frame->setCopyMode(copyMode);
    frame->setMaskMode(MASK_NONE);
    frame->setTransparency(transparency);
    frame->setDuration(1);
    frame->setPosition(0);
    frame->setBitMap(bitmap.get());
    // A controller may hand over the next bitmap while this one is being drawn.
    frame->setBitmapKeeper(bitmap);
    return frame;
}
