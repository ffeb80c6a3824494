/*
 * Walks depth first: the mixer's children by index, and each layer by calling visitLayer first and
 * then its children under the attributes lock; null children are skipped.
 */
#include "playback/commands/PlaybackTreeWalker.h"

#include "core/ScopedLock.h"
#include "playback/Mixer.h"
#include "playback/SequencePlayback.h"

void PlaybackTreeWalker::visit(Mixer* mixer) {
    for (int i = 0; i < mixer->getPlaybackCount(); ++i) {
        Playback* child = mixer->getPlaybackForIndex(i);
        if (child) child->acceptVisit(this);
    }
}

void PlaybackTreeWalker::visit(SequencePlayback* layer) {
    visitLayer(layer);
    const auto& attributes = layer->getPlaybackAttributes();
    // visitLayer has already run here, but without attributes the children are not visited.
    if (!attributes) return;
    // The child list is shared with commands that add and remove elements.
    ScopedLock scoped(&attributes->getLock());
    for (Playback* child : layer->getPlaybacks())
        if (child) child->acceptVisit(this);
}
