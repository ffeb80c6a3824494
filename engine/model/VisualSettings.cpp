/*
 * The defaults are no zone (-1), forward play, one play, and not filling the layer.
 */
#include "model/VisualSettings.h"

VisualSettings::VisualSettings()
    : zoneId(-1), playMode(PLAY_MODE_FORWARD), playTimes(1), layerOccupied(false) {}

void VisualSettings::setPlayMode(PlayMode mode) {
    // Any value outside the three modes, such as 7 read from a file, falls back to forward.
    switch (mode) {
    case PLAY_MODE_FORWARD:
    case PLAY_MODE_BACKWARD:
    case PLAY_MODE_PING_PONG:
        playMode = mode;
        break;
    default:
        playMode = PLAY_MODE_FORWARD;
        break;
    }
}

void VisualSettings::setPlayTimes(uint16_t times) {
    playTimes = times == 0 ? 1 : times;
}
