#include "playback/InfiniteVisualFullLayerRealPositionCalculator.h"

#include "playback/BasicPlayback.h"

double InfiniteVisualFullLayerRealPositionCalculator::calculateRealPosition() {
    double p = playback->getPosition();
    double q = playback->getPreviousPosition();
    double delta = p - q;
    // A jump back to the start of a new round of the layer adds nothing.
    if (p <= q && p < q / 2 && q / 2 < q) delta = 0;
    return playback->getRealPosition() + delta * defaultBpmRatio();
}
