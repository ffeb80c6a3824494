/*
 * Scales a zone rectangle from canvas coordinates into the aspect-ratio-preserved output area,
 * passing the width through roundDownToFour.
 */
#include "playback/ZoneDestinationRectangleCalculator.h"

CRect ZoneDestinationRectangleCalculator::calculateDestinationRectangle(const CRect& r) {
    if (!playbackAttributes) return makeRect(0, 0, 0, 0);
    int canvasWidth = playbackAttributes->getCanvasWidth();
    int canvasHeight = playbackAttributes->getCanvasHeight();
    int arpWidth = playbackAttributes->getAspectRatioPreservedWidth();
    int arpHeight = playbackAttributes->getAspectRatioPreservedHeight();
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        // A canvas without area has no place for a zone: draw over the whole output.
        return makeRect(0, 0, arpHeight, roundDownToFour(arpWidth));
    }
    // Example: a canvas 200 wide and an area 800 wide give sx 4, so zone edges 10 and 60 become 40
    // and 240 before toCoordinate.
    float sx = static_cast<float>(arpWidth) / static_cast<float>(canvasWidth);
    float sy = static_cast<float>(arpHeight) / static_cast<float>(canvasHeight);
    int top = toCoordinate(r.top * sy);
    int bottom = toCoordinate(r.bottom * sy);
    int left = toCoordinate(r.left * sx);
    int width = toCoordinate(r.right * sx) - left;
    // The right edge is left plus the adjusted width, not the scaled right edge.
    return makeRect(top, left, bottom, left + roundDownToFour(width));
}
