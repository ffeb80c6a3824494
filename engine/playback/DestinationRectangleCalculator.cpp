/*
 * Fits a shape into the output without distorting it.
 */
#include "playback/DestinationRectangleCalculator.h"

CRect DestinationRectangleCalculator::fitShape(float w, float h) const {
    if (!(w > 0.0f) || !(h > 0.0f) || !playbackAttributes) return makeRect(0, 0, 0, 0);
    float W = static_cast<float>(playbackAttributes->getWidth());
    float H = static_cast<float>(playbackAttributes->getHeight());
    float newW;
    float newH;
    // With an output of 1024 x 768 and a shape of 1920 x 1080, q is about 1.78, newH is 576 and
    // newW 1024, which fits.
    if (w > h) {
        float q = w / h;
        newH = W / q;
        newW = W;
        if (newH > H) {
            newH = H;
            newW = q * H;
        }
    } else {
        float q = h / w;
        newW = H / q;
        newH = H;
        if (newW > W) {
            newW = W;
            newH = q * W;
        }
    }
    // The width is rounded down to a multiple of four.
    return makeRect(0, 0, toCoordinate(newH), roundDownToFour(toCoordinate(newW)));
}
