#pragma once

#include <cstdint>
#include <memory>

#include "model/VisualEffect.h"
#include "playback/Playback.h"
#include "playback/commands/Command.h"
#include "playback/PlaybackVisitor.h"

// Gives an element of a playing tree the image effect its cue now has (or
// none); the next frame shows it.
class ChangePlaybackEffectCommand : public Command, public PlaybackVisitor {
public:
    // The effect is copied here, so the engine never reads the model's object.
    ChangePlaybackEffectCommand(const std::shared_ptr<Playback>& root, int64_t elementId,
                                const std::shared_ptr<VisualEffect>& effect);
    void execute() override;
    void visit(PlaybackEffect* node) override;

private:
    std::shared_ptr<Playback> root;
    Playback* target = nullptr;
    std::shared_ptr<VisualEffect> effect;
};
