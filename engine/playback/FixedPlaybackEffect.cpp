/*
 * Wraps one child playback and, on each frame, runs an enabled effect through the effect service
 * into a new host-allocated 32-bit bitmap that the new frame owns, keeping the child frame's
 * drawing and timing attributes. Seeking, timing, stop and visits go straight to the child, with
 * neutral defaults when there is none. The wrapper deletes its child when destroyed.
 */
#include "playback/FixedPlaybackEffect.h"

#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "playback/CuePlaybackEffect.h"
#include "playback/EffectBitmaps.h"
#include "playback/PlaybackVisitor.h"
#include "services/EffectServiceWrapper.h"

FixedPlaybackEffect::FixedPlaybackEffect(Playback* child, const std::shared_ptr<VisualEffect>& effect,
                                         const std::shared_ptr<PlaybackAttributes>& attributes)
    : Playback(child ? child->getVisualElementId() : 0, attributes),
      child(child),
      effect(effect),
      effectService(T_StaticSingleton<ServiceManager>::Instance().getEffectService()) {
    if (child) child->setParent(this);
}

FixedPlaybackEffect::~FixedPlaybackEffect() { delete child; }

Playback* FixedPlaybackEffect::getLeaf() const {
    // When the child is a cue effect, the leaf sits one level further down.
    auto* cueEffect = dynamic_cast<CuePlaybackEffect*>(child);
    return cueEffect ? cueEffect->getChild() : child;
}

std::shared_ptr<Frame> FixedPlaybackEffect::getFrame() {
    if (!child) return nullptr;
    std::shared_ptr<Frame> childFrame = child->getFrame();
    // A missing or disabled effect, a missing service or an empty child frame hands the child's
    // frame up unchanged.
    if (!effect || !effect->isEnabled() || !effectService || !childFrame) return childFrame;
    CBitMap* source = childFrame->getBitMap();
    // Only a source that isReadable32 accepts goes through the effect; any other frame passes up
    // untouched.
    if (!EffectBitmaps::isReadable32(source)) return childFrame;
    CBitMap* output = AllocBitmap(bitmapWidth(*source), bitmapHeight(*source), 32, 0);
    if (!output) return childFrame;
    // An effect the plug-in does not know leaves the output as it is: start
    // from the picture itself rather than from uninitialised memory.
    EffectBitmaps::copyPixels(source, output);
    EffectParameters parameters = EffectBitmaps::parametersOf(*effect);
    effectService->renderFixedEffect(effect->getName().c_str(), source, output, parameters);
    auto frame = std::make_shared<Frame>();
    frame->setBitMap(output);
    // The output bitmap is freed with the new frame; the child frame keeps its own bitmap and is
    // dropped when this returns.
    frame->setOwnBitmap(true);
    frame->copyAttributesFrom(*childFrame);
    return frame;
}

bool FixedPlaybackEffect::jumpTo(double ms) { return child ? child->jumpTo(ms) : false; }
bool FixedPlaybackEffect::jumpToNextFrame() { return child ? child->jumpToNextFrame() : false; }
double FixedPlaybackEffect::getDuration() { return child ? child->getDuration() : 0.0; }
double FixedPlaybackEffect::getBeggining() { return child ? child->getBeggining() : 0.0; }
double FixedPlaybackEffect::getPosition() { return child ? child->getPosition() : 0.0; }
double FixedPlaybackEffect::getStartCell() { return child ? child->getStartCell() : 0.0; }
double FixedPlaybackEffect::getDurationInCells() { return child ? child->getDurationInCells() : 0.0; }
bool FixedPlaybackEffect::stop() { return child ? child->stop() : true; }

void FixedPlaybackEffect::acceptVisit(PlaybackVisitor* visitor) {
    if (!visitor) return;
    // The visitor sees the wrapper before its child.
    visitor->visit(this);
    if (child) child->acceptVisit(visitor);
}
