/*
 * Maps a position on a visual's time line onto a moment of its material according to the play mode
 * and play times, and reads the tempo ratio from the shared playback attributes.
 */
#include "playback/RealPositionCalculator.h"

#include <cmath>

#include "playback/BasicPlayback.h"

double RealPositionCalculator::calculateRealPositionRespectingPlayMode(double d, double p, double r) const {
    const VisualSettings& settings = playback->getVisualSettings();
    PlayMode mode = settings.getPlayMode();
    double n = settings.getPlayTimes() > 0 ? settings.getPlayTimes() : 1;
    if (mode == PLAY_MODE_PING_PONG) n *= 2;
    // A span without length shows the start of the material.
    if (!(d > 0.0) || !std::isfinite(d)) return 0.0;
    double pass = d / n;
    double k = std::trunc(p / pass);
    double rest = p - k * pass;
    // Example: with d 1000, two play times, p 700 and r 400, pass is 500, k is 1, rest is 200 and
    // base is 160. In ping-pong mode n is 4 and pass is 250, so k is 2, which is even, and the
    // forward value 320 is returned.
    double base = r / d * rest * n;
    if (mode == PLAY_MODE_PING_PONG) return std::fmod(k, 2.0) != 0.0 ? r - base : base;
    if (mode == PLAY_MODE_BACKWARD) return r - base;
    return base;
}

double RealPositionCalculator::defaultBpmRatio() const {
    const auto& attributes = playback->getPlaybackAttributes();
    double ratio = attributes ? attributes->getCurrentDefaultBpmRatio() : 1.0;
    return ratio > 0.0 ? ratio : 1.0;
}
