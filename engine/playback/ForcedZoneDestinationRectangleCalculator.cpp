/*
 * Fits the fixed width and height through fitShape, whatever zone is passed.
 */
#include "playback/ForcedZoneDestinationRectangleCalculator.h"

CRect ForcedZoneDestinationRectangleCalculator::calculateDestinationRectangle(const CRect&) {
    return fitShape(static_cast<float>(forcedWidth), static_cast<float>(forcedHeight));
}
