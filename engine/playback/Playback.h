#pragma once

#include <cstdint>
#include <memory>

#include "bitmap.h"
#include "playback/Frame.h"
#include "playback/PlaybackAttributes.h"

class PlaybackVisitor;

// A node of a playback tree: something that moves in time and answers the
// picture at its current time. Owned by its parent, the root by its controller.
class Playback {
public:
    Playback(int64_t visualElementId, const std::shared_ptr<PlaybackAttributes>& attributes);
    virtual ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // An empty pointer: no picture at this time.
    virtual std::shared_ptr<Frame> getFrame() = 0;
    // Both answer true while the node has not finished.
    virtual bool jumpTo(double ms) = 0;
    virtual bool jumpToNextFrame() = 0;
    virtual double getDuration() = 0;
    virtual double getBeggining() = 0;
    virtual double getPosition() = 0;
    virtual double getStartCell() = 0;
    virtual double getDurationInCells() = 0;
    virtual void acceptVisit(PlaybackVisitor* visitor) = 0;
    virtual bool containsTime(double ms);
    virtual bool stop();

    Playback* getParent() const { return parent; }
    void setParent(Playback* newParent) { parent = newParent; }
    // Tells every ancestor that this node's place or length on the time line
    // changed, so that what they keep of their children's times is redone.
    void timingChanged();
    int64_t getVisualElementId() const { return visualElementId; }
    bool isEnabled() const { return enabled; }
    void enablePlayback(bool flag) { enabled = flag; }
    const std::shared_ptr<PlaybackAttributes>& getPlaybackAttributes() const { return playbackAttributes; }
    void setPlaybackAttributes(const std::shared_ptr<PlaybackAttributes>& attributes);

    bool jumpFor(double ms);
    virtual bool finished();
    bool willFinishOnNextJump();
    double timeUntilEnd();
    virtual double getEnd();
    bool jumpToCell(int cell);
    virtual int32_t getPositionCell();
    CBitMap* copySourceBitMap(CBitMap* source);

protected:
    // Called on each ancestor of a node whose timing changed.
    virtual void childTimingChanged() {}
    double frameDistance() const;
    unsigned int bpm() const;

private:
    Playback* parent = nullptr;
    int64_t visualElementId;
    std::shared_ptr<PlaybackAttributes> playbackAttributes;
    bool enabled = true;
};
