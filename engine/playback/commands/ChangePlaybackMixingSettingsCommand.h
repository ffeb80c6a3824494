#pragma once

#include <cstdint>
#include <memory>

#include "model/MixingSettingsDto.h"
#include "playback/Playback.h"
#include "playback/commands/Command.h"
#include "playback/commands/PlaybackLeafVisitor.h"

// Gives an element of a playing tree new mixing settings: blend, key and
// transparency on the leaf, the colour gains on its fixed effect.
class ChangePlaybackMixingSettingsCommand : public Command, public PlaybackLeafVisitor {
public:
    ChangePlaybackMixingSettingsCommand(const std::shared_ptr<Playback>& root, int64_t elementId,
                                        const MixingSettingsDto& mixingSettings);
    void execute() override;
    using PlaybackLeafVisitor::visit;
    void visit(FixedPlaybackEffect* wrapper) override;

protected:
    void visitLeaf(BasicPlayback* leaf) override;

private:
    std::shared_ptr<Playback> root;
    Playback* target = nullptr;
    MixingSettingsDto mixingSettings;
};
