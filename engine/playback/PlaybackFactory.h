#pragma once

#include <memory>

#include <string>

#include "model/VisualVisitor.h"
#include "playback/DestinationRectangleCalculator.h"
#include "playback/MediaFileReport.h"
#include "playback/PlaybackAttributes.h"

class BasicPlayback;
class Mixer;
class Playback;
class SequencePlayback;
class VisualPositionElement;

// Turns a sequence, a layer or one visual into a playback tree by visiting
// it, and records every node it makes in the tree's id index. The factory
// owns nothing: the caller of getConstructedPlayback takes the tree. Files
// the visuals name that are missing or refused are logged when the factory
// goes, one line per file with the number of visuals naming it.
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
    // Whether the file of a video element is a picture; notes what is wrong with it.
    bool isPicture(const std::string& path, const std::string& name, MediaFileReport::Problem refused);

    MediaFileReport report;
    std::shared_ptr<PlaybackAttributes> playbackAttributes;
    std::shared_ptr<DestinationRectangleCalculator> destinationRectangleCalculator;
    Mixer* mixer = nullptr;
    SequencePlayback* layerPlayback = nullptr;
    Playback* elementPlayback = nullptr;
    bool buffered;
};
