#pragma once

#include "playback/RealPositionCalculator.h"

// An endless pattern filling its layer: its own clock runs on across the
// rounds of the layer.
class InfiniteVisualFullLayerRealPositionCalculator : public RealPositionCalculator {
public:
    explicit InfiniteVisualFullLayerRealPositionCalculator(BasicPlayback* playback) : RealPositionCalculator(playback) {}

    double calculateRealPosition() override;
};
