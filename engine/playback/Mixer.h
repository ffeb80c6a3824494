#pragma once

#include <memory>
#include <vector>

#include "BlitterServices.h"
#include "playback/Playback.h"
#include "playback/TimesInBeats.h"

class BlitterServiceWrapper;

// The root of every tree that is played: composes its children's frames, in
// order, into one fresh output bitmap. Later children are drawn over earlier ones.
class Mixer : public Playback {
public:
    Mixer(int64_t id, const std::shared_ptr<PlaybackAttributes>& attributes);
    ~Mixer() override;

    // Takes ownership.
    void addPlayback(Playback* playback);
    // Deletes the child at index, if any, and puts the given one there; index
    // may be the count, which appends.
    void setPlaybackForIndex(int index, Playback* playback);
    Playback* getPlaybackForIndex(int index) const;
    int getPlaybackCount() const { return static_cast<int>(children.size()); }

    std::shared_ptr<Frame> getFrame() override;
    bool jumpTo(double ms) override;
    bool jumpToNextFrame() override;
    double getDuration() override;
    double getBeggining() override { return 0.0; }
    double getPosition() override;
    double getStartCell() override { return 0.0; }
    double getDurationInCells() override;
    void acceptVisit(PlaybackVisitor* visitor) override;
    bool stop() override;

    const TimesInBeats& getTimesInBeats() const { return timesInBeats; }
    void setTimesInBeats();

    // Clips destination to the output and answers the part of a
    // sourceWidth x sourceHeight source that lands in it.
    CRect calculateBlittingSurfaces(CRect& destination, int sourceWidth, int sourceHeight);
    static BlitParameters extractBlitParameters(const Frame& frame);
    void blit(const Frame& frame, CBitMap* output);

private:
    std::vector<Playback*> children;
    TimesInBeats timesInBeats;
    std::shared_ptr<BlitterServiceWrapper> blitterService;
};
