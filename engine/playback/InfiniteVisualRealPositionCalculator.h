#pragma once

#include "playback/RealPositionCalculator.h"

// An endless pattern that does not fill its layer.
class InfiniteVisualRealPositionCalculator : public RealPositionCalculator {
public:
    explicit InfiniteVisualRealPositionCalculator(BasicPlayback* playback) : RealPositionCalculator(playback) {}

    double calculateRealPosition() override;
};
