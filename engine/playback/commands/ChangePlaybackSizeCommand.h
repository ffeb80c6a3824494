#pragma once

#include <cstdint>
#include <memory>

#include "playback/Playback.h"
#include "playback/commands/Command.h"
#include "playback/commands/PlaybackLeafVisitor.h"

// Gives an element of a playing tree a new start cell and length.
class ChangePlaybackSizeCommand : public Command, public PlaybackLeafVisitor {
public:
    ChangePlaybackSizeCommand(const std::shared_ptr<Playback>& root, int64_t elementId, int startCell,
                              int durationInCells);
    void execute() override;

protected:
    void visitLeaf(BasicPlayback* leaf) override;

private:
    std::shared_ptr<Playback> root;
    Playback* target = nullptr;
    int startCell;
    int durationInCells;
};
