/*
 * Fits the source's shape into the width and height of the given zone through fitShape.
 */
#include "playback/MaximumAspectRatioDestinationRectangleCalculator.h"

CRect MaximumAspectRatioDestinationRectangleCalculator::calculateDestinationRectangle(const CRect& r) {
    return fitShape(static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top));
}
