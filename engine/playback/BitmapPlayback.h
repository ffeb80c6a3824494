#pragma once

#include <memory>

#include "bitmap.h"
#include "playback/Playback.h"

// Shows one bitmap handed to it by a controller (test patterns, the decks'
// frames in the performance output) over the whole output.
class BitmapPlayback : public Playback {
public:
    explicit BitmapPlayback(const std::shared_ptr<PlaybackAttributes>& attributes);
    ~BitmapPlayback() override = default;

    // A new opaque white width x height bitmap, freed with its last shared pointer.
    void createBitMap(int width, int height);
    // May be called from another thread than the engine's.
    void setBitMap(const std::shared_ptr<CBitMap>& bitmap);
    std::shared_ptr<CBitMap> getBitMap();
    void setCopyMode(Transfert_modes mode) { copyMode = mode; }
    Transfert_modes getCopyMode() const { return copyMode; }
    void setTransparency(int value) { transparency = value; }
    int getTransparency() const { return transparency; }
    void setPosition(double value) { position = value; }

    std::shared_ptr<Frame> getFrame() override;
    bool jumpTo(double) override { return true; }
    bool jumpToNextFrame() override { return true; }
    bool finished() override { return true; }
    double getDuration() override { return 0.0; }
    double getBeggining() override { return 0.0; }
    double getEnd() override { return 0.0; }
    double getPosition() override { return position; }
    double getStartCell() override { return 0.0; }
    double getDurationInCells() override { return 1.0; }
    int32_t getPositionCell() override { return 0; }
    void acceptVisit(PlaybackVisitor*) override {}

private:
    Lock* treeLock();

    std::shared_ptr<CBitMap> bitmap;
    Transfert_modes copyMode = TRANSFERT_TRANS;
    int32_t transparency = 128;
    double position = 0.0;
    Lock ownLock;
};
