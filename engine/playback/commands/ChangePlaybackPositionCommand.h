#pragma once

#include <cstdint>
#include <memory>

#include "playback/Playback.h"
#include "playback/commands/Command.h"
#include "playback/commands/PlaybackLeafVisitor.h"

// Moves an element to another start cell and, possibly, to another layer.
// The moved nodes change hands without being rebuilt.
class ChangePlaybackPositionCommand : public Command, public PlaybackLeafVisitor {
public:
    ChangePlaybackPositionCommand(const std::shared_ptr<Playback>& root, int64_t elementId, int64_t newLayerId,
                                  int startCell);
    void execute() override;
    using PlaybackLeafVisitor::visit;
    void visit(SequencePlayback* layer) override;

protected:
    void visitLeaf(BasicPlayback* leaf) override;

private:
    std::shared_ptr<Playback> root;
    Playback* target = nullptr;
    Playback* oldLayer = nullptr;
    Playback* newLayer = nullptr;
    int startCell;
};
