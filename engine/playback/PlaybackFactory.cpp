/*
 * Builds a playback tree by visiting model objects, and records each node in the shared id index.
 * A sequence gives a Mixer, and each of its layers adds a SequencePlayback to it. Each element of
 * the current layer gives a leaf chosen by its file, with a position calculator. The leaf is
 * wrapped in a cue effect and then an RGB effect, and that outer node joins the layer. The mixer,
 * layerPlayback and elementPlayback fields carry the current parents between visits. File problems
 * go to the report. Building stops early once PendingClose::stopped answers true, and the tree
 * keeps what was built so far.
 */
#include "playback/PlaybackFactory.h"

#include <unistd.h>

#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "model/InternalVideoFile.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/SystemVideoFile.h"
#include "playback/BufferedPlayback.h"
#include "playback/CuePlaybackEffect.h"
#include "playback/FixedPlaybackEffect.h"
#include "playback/ImagePlayback.h"
#include "playback/InfiniteVisualFullLayerRealPositionCalculator.h"
#include "playback/InfiniteVisualRealPositionCalculator.h"
#include "playback/LimitedVisualFullLayerRealPositionCalculator.h"
#include "playback/LimitedVisualRealPositionCalculator.h"
#include "playback/MediaFiles.h"
#include "playback/Mixer.h"
#include "playback/PatternPlayback.h"
#include "playback/PlaybackPaths.h"
#include "playback/SequencePlayback.h"
#include "playback/SystemVideoPlayback.h"
#include "playback/VideoPlayback.h"
#include "services/FFmpegServiceWrapper.h"

namespace {

// A name given as a full path to nothing at all: a missing file rather than a refused one.
bool namesNothing(const std::string& name) { return !name.empty() && name[0] == '/' && ::access(name.c_str(), F_OK) != 0; }

// A clip of fixed length: plays through its element, or through at its own
// speed while the layer it fills wraps round.
void giveLimitedCalculator(BasicPlayback* leaf, bool filling) {
    // A filling clip follows the whole layer's time; any other clip follows only its element's
    // span.
    if (filling)
        leaf->setRealPositionCalculator(std::make_shared<LimitedVisualFullLayerRealPositionCalculator>(leaf));
    else
        leaf->setRealPositionCalculator(std::make_shared<LimitedVisualRealPositionCalculator>(leaf));
}

}  // namespace

PlaybackFactory::PlaybackFactory(const std::shared_ptr<PlaybackAttributes>& attributes,
                                 const std::shared_ptr<DestinationRectangleCalculator>& calculator, bool buffered)
    : playbackAttributes(attributes), destinationRectangleCalculator(calculator), buffered(buffered) {}

void PlaybackFactory::visit(Sequence* sequence) {
    if (!sequence) return;
    mixer = new Mixer(sequence->getId(), playbackAttributes);
    // Registered under the sequence id so that lookups of the sequence reach the mixer.
    if (playbackAttributes) playbackAttributes->setVisualPlayback(sequence->getId(), mixer);
    // The mixer draws its children in the order they come, so the layer with
    // index 0 is added last and lies on top.
    for (int i = sequence->getLayerCount() - 1; i >= 0; --i) {
        // The tree keeps the layers already added.
        if (PendingClose::stopped()) return;
        Layer* layer = sequence->getLayer(i);
        if (layer) layer->acceptVisit(this);
    }
}

void PlaybackFactory::visit(Layer* layer) {
    if (!layer) return;
    layerPlayback = new SequencePlayback(layer->getId(), playbackAttributes);
    if (playbackAttributes) playbackAttributes->setVisualPlayback(layer->getId(), layerPlayback);
    // Reset so that an element built under an earlier layer is not taken as this build's result.
    elementPlayback = nullptr;
    if (mixer) {
        mixer->addPlayback(layerPlayback);
        // Only a layer built inside a sequence takes its model's enabled flag.
        layerPlayback->enablePlayback(layer->isEnabled());
    }
    for (int i = 0; i < layer->getElementsCount(); ++i) {
        if (PendingClose::stopped()) return;
        VisualPositionElement* element = layer->getVisualElement(i);
        if (element) element->acceptVisit(this);
    }
}

// An empty path means the name was refused. A name such as an absolute path to no existing file is
// noted as missing, and any other refused name is noted under the caller's refused problem.
bool PlaybackFactory::isPicture(const std::string& path, const std::string& name, MediaFileReport::Problem refused) {
    if (path.empty()) {
        report.note(namesNothing(name) ? MediaFileReport::MissingFile : refused, name);
        return false;
    }
    if (!MediaFiles::exists(path)) {
        report.note(MediaFileReport::MissingFile, path);
        return false;
    }
    if (MediaFiles::isImage(path)) return true;
    // Without the FFmpeg service a non-image is not probed and nothing is noted; the caller still
    // builds a video leaf.
    if (!T_StaticSingleton<ServiceManager>::Instance().getFFmpegService()) return false;
    MediaFiles::Video facts = MediaFiles::video(path);
    // Noted when the probe could not be asked at all, or when it was asked and found the file
    // unplayable. A false answer sends the caller to a video leaf either way.
    if (!facts.asked)
        report.note(MediaFileReport::NoDescriptorLeft, path);
    else if (!facts.playable)
        report.note(MediaFileReport::UnreadableVideo, path);
    return false;
}

void PlaybackFactory::visit(InternalVideoFile* video) {
    if (!video) return;
    bool filling = video->getVisualSettings().isLayerOccupied();
    BasicPlayback* leaf;
    // Only an existing image file becomes an ImagePlayback; anything else, even a missing file,
    // gets a video leaf.
    if (isPicture(PlaybackPaths::internalVideoPath(video->getName(), false), video->getName(),
                  MediaFileReport::RefusedVideoName))
        leaf = new ImagePlayback(video, playbackAttributes, destinationRectangleCalculator);
    else
        leaf = new VideoPlayback(video, playbackAttributes, destinationRectangleCalculator);
    giveLimitedCalculator(leaf, filling);
    handleVisualPositionElement(video, leaf);
}

void PlaybackFactory::visit(SystemVideoFile* video) {
    if (!video) return;
    bool filling = video->getVisualSettings().isLayerOccupied();
    BasicPlayback* leaf;
    if (isPicture(PlaybackPaths::systemVideoPath(video->getName(), false), video->getName(),
                  MediaFileReport::RefusedSystemFile))
        leaf = new ImagePlayback(video, playbackAttributes, destinationRectangleCalculator);
    else
        leaf = new SystemVideoPlayback(video, playbackAttributes, destinationRectangleCalculator);
    giveLimitedCalculator(leaf, filling);
    handleVisualPositionElement(video, leaf);
}

void PlaybackFactory::visit(PatternFile* pattern) {
    if (!pattern) return;
    bool filling = pattern->getVisualSettings().isLayerOccupied();
    const std::string& name = pattern->getName();
    auto* leaf = new PatternPlayback(pattern, playbackAttributes, destinationRectangleCalculator);
    // An empty script path means the pattern name was refused.
    const std::string& script = leaf->getScriptPath();
    if (script.empty())
        report.note(MediaFileReport::RefusedPatternName, name);
    else if (!MediaFiles::exists(script))
        report.note(MediaFileReport::MissingPattern, name);
    // Unloadable scripts are noted only while the script service exists.
    if (!script.empty() && !leaf->isLoadable() && T_StaticSingleton<ServiceManager>::Instance().getTrellScriptService())
        report.note(MediaFileReport::UnloadablePattern, name);
    // An infinite pattern has no length of its own, so it gets the infinite calculators.
    if (leaf->isInfinite()) {
        if (filling)
            leaf->setRealPositionCalculator(std::make_shared<InfiniteVisualFullLayerRealPositionCalculator>(leaf));
        else
            leaf->setRealPositionCalculator(std::make_shared<InfiniteVisualRealPositionCalculator>(leaf));
    } else {
        giveLimitedCalculator(leaf, filling);
    }
    handleVisualPositionElement(pattern, leaf);
}

void PlaybackFactory::handleVisualPositionElement(VisualPositionElement* element, BasicPlayback* leaf) {
    auto effect = std::make_shared<VisualEffect>(element->getMixingSettings().getRGBEffect());
    // Full gain on every channel changes nothing: no effect call is made then.
    bool changes = effect->getParam(0) != 255 || effect->getParam(1) != 255 || effect->getParam(2) != 255;
    effect->setEnabled(changes);
    // The cue's own effect runs on a copy: the model's object stays the GUI
    // side's, and a change reaches the tree as a command.
    auto* cueNode =
        new CuePlaybackEffect(leaf, VisualEffect::copyOf(element->getEffect()), leaf->getPlaybackAttributes());
    // The RGB wrapper is outermost, so it works on the cue effect's result.
    auto* wrapper = new FixedPlaybackEffect(cueNode, effect, leaf->getPlaybackAttributes());
    if (layerPlayback) layerPlayback->addPlayback(wrapper);
    // The element id names the outer wrapper, not the leaf.
    if (playbackAttributes) playbackAttributes->setVisualPlayback(element->getId(), wrapper);
    elementPlayback = wrapper;
}

Playback* PlaybackFactory::getConstructedPlayback() {
    if (mixer) {
        // Only a whole sequence is wrapped in a buffer, and each call makes a new wrapper around
        // the same mixer.
        if (buffered) return new BufferedPlayback(mixer);
        return mixer;
    }
    if (layerPlayback) return layerPlayback;
    return elementPlayback;
}
