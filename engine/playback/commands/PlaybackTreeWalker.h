#pragma once

#include "playback/commands/PlaybackLeafVisitor.h"

// A leaf visitor that walks a whole tree from its root: the mixer and every
// layer hand it on to each of their children, in order.
class PlaybackTreeWalker : public PlaybackLeafVisitor {
public:
    using PlaybackLeafVisitor::visit;
    void visit(Mixer* mixer) override;
    void visit(SequencePlayback* layer) override;

protected:
    // Before the layer's children are visited.
    virtual void visitLayer(SequencePlayback*) {}
};
