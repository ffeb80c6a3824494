#pragma once

#include "playback/DestinationRectangleCalculator.h"

// The source's own shape, as large as it fits, at the origin.
class MaximumAspectRatioDestinationRectangleCalculator : public DestinationRectangleCalculator {
public:
    explicit MaximumAspectRatioDestinationRectangleCalculator(const std::shared_ptr<PlaybackAttributes>& attributes)
        : DestinationRectangleCalculator(attributes) {}

    CRect calculateDestinationRectangle(const CRect& zone) override;
};
