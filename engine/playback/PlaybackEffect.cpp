/*
 * Runs one image effect over the frames of a single child node and forwards every timing call and
 * jump to that child. getFrame takes the child's frame and feeds its 32-bit bitmap to an
 * effect-service instance. It renders the instance at the output effect time and returns a new
 * frame that owns a copy of the result. The instance, its output bitmap and the effect are shared
 * state guarded by this node's lock.
 */
#include "playback/PlaybackEffect.h"

#include "core/HostFunctions.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "playback/EffectBitmaps.h"
#include "playback/PlaybackVisitor.h"
#include "services/EffectServiceWrapper.h"

PlaybackEffect::PlaybackEffect(Playback* child, const std::shared_ptr<VisualEffect>& effect,
                               const std::shared_ptr<PlaybackAttributes>& attributes)
    : Playback(child ? child->getVisualElementId() : 0, attributes),
      child(child),
      effect(effect),
      effectService(T_StaticSingleton<ServiceManager>::Instance().getEffectService()) {}

PlaybackEffect::~PlaybackEffect() {
    // Taken so that ending waits for any getFrame that holds the lock.
    ScopedLock guard(&lock);
    end();
}

// The instance pointer is cleared, so a later call, such as the destructor's after endInstance,
// does not end it twice.
void PlaybackEffect::end() {
    ReleaseBitmap(outputBitmap);
    outputBitmap = nullptr;
    if (effectService && instance) effectService->endEffect(instance);
    instance = nullptr;
}

std::shared_ptr<VisualEffect> PlaybackEffect::getEffect() {
    ScopedLock guard(&lock);
    return effect;
}

void PlaybackEffect::setEffect(const std::shared_ptr<VisualEffect>& newEffect) {
    ScopedLock guard(&lock);
    effect = newEffect;
}

void PlaybackEffect::endInstance() {
    ScopedLock guard(&lock);
    end();
}

long PlaybackEffect::effectTime() {
    const auto& attributes = getPlaybackAttributes();
    return attributes ? static_cast<long>(attributes->getOutputEffectTime()) : 0;
}

// Runs under the lock. With a 640x480 input, the same effect name and a live output, the instance
// is kept. A 1280x720 input ends it, allocates a 1280x720 output and starts anew. A failed
// allocation leaves the output null, so the next call retries.
void PlaybackEffect::start() {
    if (!inputBitmap || !effect) return;
    int width = bitmapWidth(*inputBitmap);
    int height = bitmapHeight(*inputBitmap);
    if (width == startedWidth && height == startedHeight && effect->getName() == startedName && outputBitmap) return;
    startedWidth = width;
    startedHeight = height;
    startedName = effect->getName();
    end();
    outputBitmap = AllocBitmap(width, height, 32, 0);
    if (outputBitmap) instance = effectService->startEffect(startedName.c_str(), inputBitmap, outputBitmap);
}

std::shared_ptr<Frame> PlaybackEffect::getFrame() {
    if (!child) return nullptr;
    std::shared_ptr<Frame> childFrame = child->getFrame();
    // The child's frame is fetched before locking, so only the effect state is held under this
    // lock.
    ScopedLock guard(&lock);
    if (!effect || !effect->isEnabled() || !childFrame || !effectService) return childFrame;
    // The instance keeps the picture it was last given; a frame without one
    // passes as it is, so the effect never reads a picture that is gone.
    if (!EffectBitmaps::isReadable32(childFrame->getBitMap())) return childFrame;
    inputBitmap = childFrame->getBitMap();
    start();
    if (!instance) return childFrame;
    EffectParameters parameters = EffectBitmaps::parametersOf(*effect);
    effectService->renderEffect(instance, parameters, inputBitmap, effectTime());
    // The instance renders into one output bitmap each time, so each frame gets its own copy that
    // the next render cannot change.
    CBitMap* copy = AllocBitmap(startedWidth, startedHeight, 32, 0);
    if (!copy) return childFrame;
    EffectBitmaps::copyPixels(outputBitmap, copy);
    auto frame = std::make_shared<Frame>();
    frame->setBitMap(copy);
    frame->setOwnBitmap(true);
    frame->copyAttributesFrom(*childFrame);
    return frame;
}

// Without a child, jumps answer false and every time is zero.
bool PlaybackEffect::jumpTo(double ms) { return child ? child->jumpTo(ms) : false; }
bool PlaybackEffect::jumpToNextFrame() { return child ? child->jumpToNextFrame() : false; }
double PlaybackEffect::getDuration() { return child ? child->getDuration() : 0.0; }
double PlaybackEffect::getBeggining() { return child ? child->getBeggining() : 0.0; }
double PlaybackEffect::getPosition() { return child ? child->getPosition() : 0.0; }
double PlaybackEffect::getStartCell() { return child ? child->getStartCell() : 0.0; }
double PlaybackEffect::getDurationInCells() { return child ? child->getDurationInCells() : 0.0; }
bool PlaybackEffect::stop() { return child ? child->stop() : true; }

// This node is visited first, then the visitor goes down to the child.
void PlaybackEffect::acceptVisit(PlaybackVisitor* visitor) {
    if (!visitor) return;
    visitor->visit(this);
    if (child) child->acceptVisit(visitor);
}
