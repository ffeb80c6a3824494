#pragma once

#include <memory>

#include "model/VisualEffect.h"

// The effect of a cue. Copies share the effect object, so a change made
// through one holder is seen by all.
class EffectSettings {
public:
    EffectSettings() = default;

    void setEffect(const std::shared_ptr<VisualEffect>& newEffect) { effect = newEffect; }
    const std::shared_ptr<VisualEffect>& getEffect() const { return effect; }

private:
    std::shared_ptr<VisualEffect> effect;
};
