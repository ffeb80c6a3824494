/*
 * Maps the element's position through the play mode, with its duration as the pass length and the
 * visual's real duration as the length to play.
 */
#include "playback/LimitedVisualRealPositionCalculator.h"

#include "playback/BasicPlayback.h"

double LimitedVisualRealPositionCalculator::calculateRealPosition() {
    return calculateRealPositionRespectingPlayMode(playback->getDuration(), playback->getPosition(),
                                                   playback->getRealDuration());
}
