#pragma once

#include "playback/DestinationRectangleCalculator.h"

// A picture of a known size (a video's own), as large as it fits, at the origin;
// the zone given is not looked at.
class ForcedZoneDestinationRectangleCalculator : public DestinationRectangleCalculator {
public:
    ForcedZoneDestinationRectangleCalculator(const std::shared_ptr<PlaybackAttributes>& attributes, int forcedWidth,
                                             int forcedHeight)
        : DestinationRectangleCalculator(attributes), forcedWidth(forcedWidth), forcedHeight(forcedHeight) {}

    CRect calculateDestinationRectangle(const CRect& zone) override;

private:
    int forcedWidth;
    int forcedHeight;
};
