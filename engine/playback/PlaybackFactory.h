#pragma once

#include <memory>

#include "model/VisualVisitor.h"
#include "playback/DestinationRectangleCalculator.h"
#include "playback/PlaybackAttributes.h"

class BasicPlayback;
class Mixer;
class Playback;
class SequencePlayback;
class VisualPositionElement;

// Turns a sequence, a layer or one visual into a playback tree by visiting
// it, and records every node it makes in the tree's id index. The factory
// owns nothing: the caller of getConstructedPlayback takes the tree.
class PlaybackFactory : public VisualVisitor {
public:
    PlaybackFactory(const std::shared_ptr<PlaybackAttributes>& attributes,
                    const std::shared_ptr<DestinationRectangleCalculator>& calculator, bool buffered);
    ~PlaybackFactory() override = default;

    void visit(Sequence* sequence) override;
    void visit(Layer* layer) override;
    void visit(InternalVideoFile* video) override;
    void visit(PatternFile* pattern) override;
    void visit(SystemVideoFile* video) override;

    void handleVisualPositionElement(VisualPositionElement* element, BasicPlayback* leaf);
    // The mixer, else the layer, else the element built; null when nothing was visited.
    Playback* getConstructedPlayback();

private:
    std::shared_ptr<PlaybackAttributes> playbackAttributes;
    std::shared_ptr<DestinationRectangleCalculator> destinationRectangleCalculator;
    Mixer* mixer = nullptr;
    SequencePlayback* layerPlayback = nullptr;
    Playback* elementPlayback = nullptr;
    bool buffered;
};
