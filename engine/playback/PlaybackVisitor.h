#pragma once

class Mixer;
class SequencePlayback;
class VideoPlayback;
class PatternPlayback;
class SystemVideoPlayback;
class BufferedPlayback;
class PlaybackEffect;
class FixedPlaybackEffect;
class ImagePlayback;

// Visits the kinds of playback node; every visit does nothing unless overridden.
// Mixers and layers do not pass a visitor on to their children.
class PlaybackVisitor {
public:
    virtual ~PlaybackVisitor() = default;

    virtual void visit(Mixer*) {}
    virtual void visit(SequencePlayback*) {}
    virtual void visit(VideoPlayback*) {}
    virtual void visit(PatternPlayback*) {}
    virtual void visit(SystemVideoPlayback*) {}
    virtual void visit(BufferedPlayback*) {}
    virtual void visit(PlaybackEffect*) {}
    virtual void visit(FixedPlaybackEffect*) {}
    virtual void visit(ImagePlayback*) {}
};
