#pragma once

#include <memory>
#include <string>

#include "bitmap.h"
#include "core/Lock.h"
#include "model/VisualEffect.h"
#include "playback/Playback.h"

class EffectServiceWrapper;

// Keeps a running instance of an image effect over its child's frames (the
// effects of the performance output), clocked by the output effect time.
class PlaybackEffect : public Playback {
public:
    // The child stays its builder's.
    PlaybackEffect(Playback* child, const std::shared_ptr<VisualEffect>& effect,
                   const std::shared_ptr<PlaybackAttributes>& attributes);
    ~PlaybackEffect() override;

    std::shared_ptr<VisualEffect> getEffect();
    // Takes effect at the next frame; null lets the child's frames pass.
    void setEffect(const std::shared_ptr<VisualEffect>& newEffect);
    Playback* getChild() const { return child; }

    std::shared_ptr<Frame> getFrame() override;
    bool jumpTo(double ms) override;
    bool jumpToNextFrame() override;
    double getDuration() override;
    double getBeggining() override;
    double getPosition() override;
    double getStartCell() override;
    double getDurationInCells() override;
    void acceptVisit(PlaybackVisitor* visitor) override;
    // The leaf below gives back what it holds while it plays.
    bool stop() override;

    // (Re)starts the instance when the input's size or the effect's name changed.
    void start();

protected:
    // The clock the running instance is fed: the output effect time.
    virtual long effectTime();
    // Ends the running instance and frees its output now.
    void endInstance();

private:
    void end();

    Playback* child;
    std::shared_ptr<VisualEffect> effect;
    std::string startedName;
    std::shared_ptr<EffectServiceWrapper> effectService;
    void* instance = nullptr;
    CBitMap* outputBitmap = nullptr;
    CBitMap* inputBitmap = nullptr;
    int32_t startedWidth = 0;
    int32_t startedHeight = 0;
    Lock lock;
};
