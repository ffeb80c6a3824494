#include "playback/VideoPlayback.h"

#include "model/InternalVideoFile.h"
#include "playback/PlaybackPaths.h"
#include "playback/PlaybackVisitor.h"

VideoPlayback::VideoPlayback(InternalVideoFile* video, const std::shared_ptr<PlaybackAttributes>& attributes,
                             const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : FFmpegPlayback(video, attributes, calculator) {
    initVideoPlayer();
}

void VideoPlayback::initVideoPlayer() {
    if (!ffmpegService) return;
    // The factory that built the leaf reports a refused name, once for all its visuals.
    std::string path = PlaybackPaths::internalVideoPath(name, false);
    if (!path.empty()) initFFmpegPlayer(path);
}

void VideoPlayback::acceptVisit(PlaybackVisitor* visitor) {
    if (visitor) visitor->visit(this);
}
