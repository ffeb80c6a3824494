/*
 * Makes the destination fill the whole output, so the zone is ignored.
 */
#include "playback/PreviewSizeDestinationRectangleCalculator.h"

CRect PreviewSizeDestinationRectangleCalculator::calculateDestinationRectangle(const CRect&) {
    if (!playbackAttributes) return makeRect(0, 0, 0, 0);
    // The width is rounded down to a multiple of four, as in 1922 to 1920.
    return makeRect(0, 0, playbackAttributes->getHeight(), roundDownToFour(playbackAttributes->getWidth()));
}
