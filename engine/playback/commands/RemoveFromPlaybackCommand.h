#pragma once

#include <cstdint>
#include <memory>

#include "playback/Playback.h"
#include "playback/PlaybackVisitor.h"
#include "playback/commands/Command.h"

// Takes an element out of a playing tree. Its index entry goes at once, so
// later commands for the same element find nothing.
class RemoveFromPlaybackCommand : public Command, public PlaybackVisitor {
public:
    RemoveFromPlaybackCommand(const std::shared_ptr<Playback>& root, int64_t elementId);

    void execute() override;
    void visit(SequencePlayback* layer) override;

private:
    std::shared_ptr<Playback> root;
    Playback* target = nullptr;
    Playback* parent = nullptr;
};
