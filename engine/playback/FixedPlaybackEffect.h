#pragma once

#include <memory>

#include "model/VisualEffect.h"
#include "playback/Playback.h"

class EffectServiceWrapper;

// Applies an element's fixed colour effect (its red, green and blue gains) to
// every frame of the element's leaf with one call per frame. Owns the leaf.
class FixedPlaybackEffect : public Playback {
public:
    FixedPlaybackEffect(Playback* child, const std::shared_ptr<VisualEffect>& effect,
                        const std::shared_ptr<PlaybackAttributes>& attributes);
    ~FixedPlaybackEffect() override;

    const std::shared_ptr<VisualEffect>& getEffect() const { return effect; }
    Playback* getChild() const { return child; }
    // The element's source below the cue's own effect.
    Playback* getLeaf() const;

    std::shared_ptr<Frame> getFrame() override;
    bool jumpTo(double ms) override;
    bool jumpToNextFrame() override;
    double getDuration() override;
    double getBeggining() override;
    double getPosition() override;
    double getStartCell() override;
    double getDurationInCells() override;
    void acceptVisit(PlaybackVisitor* visitor) override;
    // The leaf below gives back what it holds while it plays.
    bool stop() override;

private:
    Playback* child;
    std::shared_ptr<VisualEffect> effect;
    std::shared_ptr<EffectServiceWrapper> effectService;
};
