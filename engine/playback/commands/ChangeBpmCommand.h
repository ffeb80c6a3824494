#pragma once

#include "playback/commands/PlaybackTreeWalker.h"
#include "playback/commands/Command.h"

class PlaybackCommandTarget;

// Changes the tempo of a controller's tree: every layer and leaf recomputes
// its place on the time line.
class ChangeBpmCommand : public Command, public PlaybackTreeWalker {
public:
    ChangeBpmCommand(PlaybackCommandTarget* controller, unsigned int bpm);
    void execute() override;
    using PlaybackTreeWalker::visit;
    void visit(BufferedPlayback* buffered) override;

protected:
    void visitLayer(SequencePlayback* layer) override;
    void visitLeaf(BasicPlayback* leaf) override;

private:
    PlaybackCommandTarget* controller;
    unsigned int bpm;
};
