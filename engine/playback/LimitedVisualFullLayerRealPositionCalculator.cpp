/*
 * Counts completed layer rounds in accumulatedTime. Each time the position reads 0, the layer's
 * duration is added, except for the first reading when the visual started at 0. The sum plus the
 * position then goes through the play mode, with passDuration as the pass length. handleBpmChange
 * rescales both.
 */
#include "playback/LimitedVisualFullLayerRealPositionCalculator.h"

#include "playback/BasicPlayback.h"

LimitedVisualFullLayerRealPositionCalculator::LimitedVisualFullLayerRealPositionCalculator(BasicPlayback* playback)
    : RealPositionCalculator(playback),
      passDuration(playback->getRealDuration() / defaultBpmRatio()),
      skipFirstWrap(playback->getPosition() == 0) {}

double LimitedVisualFullLayerRealPositionCalculator::calculateRealPosition() {
    double p = playback->getPosition();
    // Example: duration 4000, a first reading of 0 skipped, a later 0 adds 4000, so position 1000
    // maps from 5000.
    if (p == 0 && !skipFirstWrap)
        accumulatedTime += playback->getDuration();
    else
        skipFirstWrap = false;
    return calculateRealPositionRespectingPlayMode(passDuration, p + accumulatedTime, playback->getRealDuration());
}

void LimitedVisualFullLayerRealPositionCalculator::handleBpmChange(int previousBpm, int bpm) {
    // A tempo of 0 is ignored, which keeps the division below defined.
    if (bpm == 0) return;
    // Example: 120 to 60 gives a factor of 2, doubling both the counted time and the pass length.
    double factor = static_cast<double>(previousBpm) / static_cast<double>(bpm);
    accumulatedTime *= factor;
    passDuration *= factor;
}
