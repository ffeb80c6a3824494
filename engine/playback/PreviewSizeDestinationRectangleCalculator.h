/*
 * Gives each visual a destination that covers the entire output, sized from the shared playback
 * attributes and not from the visual's zone.
 */
#pragma once

#include "playback/DestinationRectangleCalculator.h"

// The whole output.
class PreviewSizeDestinationRectangleCalculator : public DestinationRectangleCalculator {
public:
    explicit PreviewSizeDestinationRectangleCalculator(const std::shared_ptr<PlaybackAttributes>& attributes)
        : DestinationRectangleCalculator(attributes) {}

    CRect calculateDestinationRectangle(const CRect& zone) override;
};
