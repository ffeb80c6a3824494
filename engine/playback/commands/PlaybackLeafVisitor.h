#pragma once

#include "playback/PlaybackVisitor.h"

class BasicPlayback;

// A visitor that treats the four kinds of leaf (video, pattern, system video,
// still image) alike; a pattern may be given extra work.
class PlaybackLeafVisitor : public PlaybackVisitor {
public:
    void visit(VideoPlayback* leaf) override;
    void visit(PatternPlayback* leaf) override;
    void visit(SystemVideoPlayback* leaf) override;
    void visit(ImagePlayback* leaf) override;

protected:
    virtual void visitLeaf(BasicPlayback*) {}
    // After visitLeaf, for pattern leaves only.
    virtual void visitPattern(PatternPlayback*) {}
};
