#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "playback/Playback.h"

// One layer of a sequence: plays its elements one after another on the
// layer's time line and hands up the frame of the element under the position.
// The child list is guarded by the tree's lock, as commands change it.
class SequencePlayback : public Playback {
public:
    typedef std::vector<Playback*> Playbacks;

    SequencePlayback(int64_t id, const std::shared_ptr<PlaybackAttributes>& attributes);
    ~SequencePlayback() override;

    // Takes ownership; null is refused.
    void addPlayback(Playback* playback);
    // Deletes every child with the given one's element id.
    void removePlayback(Playback* playback);
    // Takes every child with the given one's element id out without deleting it.
    void releasePlayback(Playback* playback);
    void replace(Playback* old, Playback* replacement);
    // The owned children; hold the tree's lock while using them.
    Playbacks& getPlaybacks() { return children; }
    Playback* getCurrentPlayback() const { return currentChild; }

    std::shared_ptr<Frame> getFrame() override;
    bool jumpTo(double ms) override;
    bool jumpToNextFrame() override;
    double getDuration() override;
    double getBeggining() override { return 0.0; }
    double getPosition() override { return position; }
    double getStartCell() override { return 0.0; }
    double getDurationInCells() override;
    void acceptVisit(PlaybackVisitor* visitor) override;
    bool stop() override;
    void recalculate();

protected:
    void childTimingChanged() override;

private:
    // The end and the cells of the longest child, kept while no child's timing
    // changes: the engine asks for them at every tick.
    void refreshTiming();
    // Takes the children of the playback's element out of the sequence,
    // deleting them or leaving them to the caller.
    void takeOut(Playback* playback, bool destroy);
    Lock* treeLock() const;

    Playbacks children;
    Playback* currentChild = nullptr;
    double position = 0.0;
    std::atomic<bool> timingStale{true};
    double longestEnd = 0.0;
    double longestCells = 0.0;
    // Held when the node has no attributes of its own to lock.
    mutable Lock ownLock;
};
