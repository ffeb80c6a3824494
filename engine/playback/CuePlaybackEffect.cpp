#include "playback/CuePlaybackEffect.h"

#include <algorithm>

CuePlaybackEffect::CuePlaybackEffect(Playback* leaf, const std::shared_ptr<VisualEffect>& effect,
                                     const std::shared_ptr<PlaybackAttributes>& attributes)
    : PlaybackEffect(leaf, effect, attributes) {
    if (leaf) leaf->setParent(this);
}

CuePlaybackEffect::~CuePlaybackEffect() {
    // The instance was started on the leaf's picture: it ends before the leaf goes.
    endInstance();
    delete getChild();
}

long CuePlaybackEffect::effectTime() {
    Playback* leaf = getChild();
    return leaf ? static_cast<long>(std::max(0.0, leaf->getPosition() - leaf->getBeggining())) : 0;
}
