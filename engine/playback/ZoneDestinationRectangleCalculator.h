#pragma once

#include "playback/DestinationRectangleCalculator.h"

// The zone keeps its place and shape inside the aspect-ratio-preserved area.
class ZoneDestinationRectangleCalculator : public DestinationRectangleCalculator {
public:
    explicit ZoneDestinationRectangleCalculator(const std::shared_ptr<PlaybackAttributes>& attributes)
        : DestinationRectangleCalculator(attributes) {}

    CRect calculateDestinationRectangle(const CRect& zone) override;
};
