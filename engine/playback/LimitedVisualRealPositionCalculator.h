#pragma once

#include "playback/RealPositionCalculator.h"

// A visual of fixed length that does not fill its layer.
class LimitedVisualRealPositionCalculator : public RealPositionCalculator {
public:
    explicit LimitedVisualRealPositionCalculator(BasicPlayback* playback) : RealPositionCalculator(playback) {}

    double calculateRealPosition() override;
};
