#include "playback/PlaybackAttributes.h"

#include <cmath>

namespace {

int roundDownToFour(int value) { return value - value % 4; }

// A rate of 0 or below would make the engine's period infinite; one frame a
// second is the slowest the engine runs.
int usableFramerate(int framerate) { return framerate > 0 ? framerate : 1; }

}  // namespace

PlaybackAttributes::PlaybackAttributes(int width, int height, int framerate)
    : width(width),
      height(height),
      framerate(usableFramerate(framerate)),
      frameDistance(static_cast<double>(1000 / usableFramerate(framerate))),
      canvasWidth(width),
      canvasHeight(height) {
    calculateApectRatioPreservingSize();
}

void PlaybackAttributes::setSize(int newWidth, int newHeight) {
    width = roundDownToFour(newWidth);
    height = newHeight;
    calculateApectRatioPreservingSize();
}

void PlaybackAttributes::setCanvasSize(int newWidth, int newHeight) {
    canvasWidth = roundDownToFour(newWidth);
    canvasHeight = newHeight;
    calculateApectRatioPreservingSize();
}

void PlaybackAttributes::calculateApectRatioPreservingSize() {
    float cw = static_cast<float>(canvasWidth);
    float ch = static_cast<float>(canvasHeight);
    float W = static_cast<float>(width);
    float H = static_cast<float>(height);
    float w;
    float h;
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        // An empty canvas has no shape to keep: the whole output stands for it.
        w = W;
        h = H;
    } else if (cw > ch) {
        float r = cw / ch;
        if (H < W / r) {
            h = H;
            w = r * H;
        } else {
            h = W / r;
            w = W;
        }
    } else {
        float r = ch / cw;
        if (W < H / r) {
            w = W;
            h = r * W;
        } else {
            w = H / r;
            h = H;
        }
    }
    aspectRatioPreservedHeight = static_cast<int>(h);
    aspectRatioPreservedWidth = roundDownToFour(static_cast<int>(w));
    if (aspectRatioPreservedHeight < 0) aspectRatioPreservedHeight = 0;
    if (aspectRatioPreservedWidth < 0) aspectRatioPreservedWidth = 0;
}

void PlaybackAttributes::setFramerate(int newFramerate) {
    // The period follows the rate asked for; the stored rate is the same rate,
    // so that the output effect clock advances at the engine's real speed.
    framerate = usableFramerate(newFramerate);
    frameDistance = 1000.0 / framerate;
}

void PlaybackAttributes::setFrameDistance(double distance) {
    if (!(distance > 0.0) || !std::isfinite(distance)) return;
    frameDistance = distance;
    double rate = std::trunc(1000.0 / distance);
    framerate = rate >= 1.0 ? (rate > 1000000.0 ? 1000000 : static_cast<int>(rate)) : 1;
}

void PlaybackAttributes::setBpm(unsigned int newBpm) {
    // Every time on the grid is divided by the tempo: 0 is taken as 1.
    if (newBpm == 0) newBpm = 1;
    previousBpm = bpm;
    bpm = newBpm;
    currentDefaultBpmRatio = newBpm / 120.0;
}

double PlaybackAttributes::cellDuration(unsigned int bpm) {
    if (bpm == 0) bpm = 1;
    return 125.0 / (bpm / 60.0);
}

PlaybackAttributes::VisualsPlaybacks PlaybackAttributes::getVisualsPlaybacks() const {
    std::lock_guard<std::mutex> guard(visualsPlaybacksMutex);
    return visualsPlaybacks;
}

Playback* PlaybackAttributes::getVisualPlayback(int64_t id) const {
    std::lock_guard<std::mutex> guard(visualsPlaybacksMutex);
    auto it = visualsPlaybacks.find(id);
    return it == visualsPlaybacks.end() ? nullptr : it->second;
}

void PlaybackAttributes::setVisualPlayback(int64_t id, Playback* playback) {
    std::lock_guard<std::mutex> guard(visualsPlaybacksMutex);
    if (playback)
        visualsPlaybacks[id] = playback;
    else
        visualsPlaybacks.erase(id);
}

void PlaybackAttributes::removeVisualPlayback(int64_t id, const Playback* playback) {
    std::lock_guard<std::mutex> guard(visualsPlaybacksMutex);
    auto it = visualsPlaybacks.find(id);
    if (it != visualsPlaybacks.end() && it->second == playback) visualsPlaybacks.erase(it);
}

void PlaybackAttributes::clearVisualsPlaybacks() {
    std::lock_guard<std::mutex> guard(visualsPlaybacksMutex);
    visualsPlaybacks.clear();
}
