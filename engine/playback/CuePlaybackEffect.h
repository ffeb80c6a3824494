#pragma once

#include <memory>

#include "playback/PlaybackEffect.h"

// Runs the image effect a user chose for one cue over the cue's leaf. It sits
// between the cue's fixed colour effect and the leaf, always, so that an
// effect chosen later only has to be handed to it; without one the leaf's
// frames pass. Owns the leaf.
class CuePlaybackEffect : public PlaybackEffect {
public:
    CuePlaybackEffect(Playback* leaf, const std::shared_ptr<VisualEffect>& effect,
                      const std::shared_ptr<PlaybackAttributes>& attributes);
    ~CuePlaybackEffect() override;

protected:
    // The cue's own time, so the effect runs with the clip and a seek shows
    // the same picture again.
    long effectTime() override;
};
