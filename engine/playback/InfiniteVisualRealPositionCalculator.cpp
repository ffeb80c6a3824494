/*
 * Maps the position through the play mode, with a pass length of the duration divided by
 * defaultBpmRatio.
 */
#include "playback/InfiniteVisualRealPositionCalculator.h"

#include "playback/BasicPlayback.h"

double InfiniteVisualRealPositionCalculator::calculateRealPosition() {
    double duration = playback->getDuration();
    return calculateRealPositionRespectingPlayMode(duration / defaultBpmRatio(), playback->getPosition(), duration);
}
