#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "core/Lock.h"

class Playback;

// The context shared by one playback controller and every node of the tree it
// builds: output and canvas sizes, frame rate, tempo, the index from model ids
// to playback nodes, the lock of the tree's child lists and the output effect clock.
class PlaybackAttributes {
public:
    typedef std::map<int64_t, Playback*> VisualsPlaybacks;

    PlaybackAttributes(int width, int height, int framerate);
    virtual ~PlaybackAttributes() = default;
    PlaybackAttributes(const PlaybackAttributes&) = delete;
    PlaybackAttributes& operator=(const PlaybackAttributes&) = delete;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    void setSize(int width, int height);

    int getCanvasWidth() const { return canvasWidth; }
    int getCanvasHeight() const { return canvasHeight; }
    void setCanvasSize(int width, int height);

    int getAspectRatioPreservedWidth() const { return aspectRatioPreservedWidth; }
    int getAspectRatioPreservedHeight() const { return aspectRatioPreservedHeight; }
    void calculateApectRatioPreservingSize();

    int getFramerate() const { return framerate; }
    void setFramerate(int framerate);
    double getFrameDistance() const { return frameDistance; }
    void setFrameDistance(double distance);

    unsigned int getBpm() const { return bpm; }
    unsigned int getPreviousBpm() const { return previousBpm; }
    void setBpm(unsigned int bpm);
    double getCurrentDefaultBpmRatio() const { return currentDefaultBpmRatio; }

    // The index is written by the thread that builds a tree and read by the
    // engine thread, so it is reached only through these calls, under its own
    // mutex. Lookups answer null for ids that have no live node.
    VisualsPlaybacks getVisualsPlaybacks() const;
    Playback* getVisualPlayback(int64_t id) const;
    void setVisualPlayback(int64_t id, Playback* playback);
    // Drops the entry of id only while it still names that node; a node calls
    // it as it is destroyed, so no entry outlives the node it names.
    void removeVisualPlayback(int64_t id, const Playback* playback);
    void clearVisualsPlaybacks();

    Lock& getLock() { return lock; }

    // Set by a node that could not draw its part of a frame (a pattern whose
    // script is missing or was stopped): a picture taken of the tree is then
    // not whole. Never cleared; a tree for one picture reads it.
    void notePartNotDrawn() { partNotDrawn.store(true); }
    bool isPartNotDrawn() const { return partNotDrawn.load(); }

    uint64_t getOutputEffectTime() const { return outputEffectTime; }
    void setOutputEffectTime(uint64_t time) { outputEffectTime = time; }

    // Milliseconds of one grid cell (an eighth of a beat) at a tempo; a tempo of
    // 0 is taken as 1 beat per minute so that no caller divides by zero.
    static double cellDuration(unsigned int bpm);
    double getCellDuration() const { return cellDuration(bpm); }

private:
    int width;
    int height;
    int aspectRatioPreservedWidth = 0;
    int aspectRatioPreservedHeight = 0;
    int framerate;
    double frameDistance;
    unsigned int bpm = 120;
    unsigned int previousBpm = 120;
    double currentDefaultBpmRatio = 1.0;
    VisualsPlaybacks visualsPlaybacks;
    mutable std::mutex visualsPlaybacksMutex;
    Lock lock;
    uint64_t outputEffectTime = 0;
    std::atomic<bool> partNotDrawn{false};
    int canvasWidth;
    int canvasHeight;
};
