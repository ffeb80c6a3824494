#pragma once

#include "playback/RealPositionCalculator.h"

// A visual of fixed length filling its layer: it plays through at its own
// speed while the layer wraps round, counting the rounds as they pass.
class LimitedVisualFullLayerRealPositionCalculator : public RealPositionCalculator {
public:
    explicit LimitedVisualFullLayerRealPositionCalculator(BasicPlayback* playback);

    double calculateRealPosition() override;
    void handleBpmChange(int previousBpm, int bpm) override;

    double getAccumulatedTime() const { return accumulatedTime; }
    double getPassDuration() const { return passDuration; }

private:
    double accumulatedTime = 0.0;
    double passDuration;
    bool skipFirstWrap;
};
