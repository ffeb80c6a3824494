#pragma once

#include <cstdint>
#include <memory>

#include "playback/Playback.h"
#include "playback/commands/Command.h"
#include "playback/commands/PlaybackLeafVisitor.h"

// Lets an element fill its whole layer, or stop doing so; the leaf gets the
// position calculator that goes with it.
class ChangePlaybackFullLayerOccupiedCommand : public Command, public PlaybackLeafVisitor {
public:
    ChangePlaybackFullLayerOccupiedCommand(const std::shared_ptr<Playback>& root, int64_t elementId, bool filling);
    void execute() override;
    void visit(PatternPlayback* leaf) override;

protected:
    void visitLeaf(BasicPlayback* leaf) override;

private:
    std::shared_ptr<Playback> root;
    Playback* target = nullptr;
    bool filling;
};
