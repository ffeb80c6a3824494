#pragma once

#include <cstdint>
#include <memory>

#include "bitmap.h"
#include "playback/Playback.h"
#include "playback/commands/Command.h"
#include "playback/commands/PlaybackTreeWalker.h"

// Gives every leaf drawn in a zone that zone's new rectangle.
class AdjustZoneCommand : public Command, public PlaybackTreeWalker {
public:
    AdjustZoneCommand(const std::shared_ptr<Playback>& root, int64_t zoneId);
    void execute() override;

protected:
    void visitLeaf(BasicPlayback* leaf) override;

private:
    std::shared_ptr<Playback> root;
    int64_t zoneId;
    CRect zoneRectangle{0, 0, 0, 0};
};
