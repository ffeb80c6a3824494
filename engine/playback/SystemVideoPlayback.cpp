#include "playback/SystemVideoPlayback.h"

#include "model/SystemVideoFile.h"
#include "playback/PlaybackPaths.h"
#include "playback/PlaybackVisitor.h"

SystemVideoPlayback::SystemVideoPlayback(SystemVideoFile* video, const std::shared_ptr<PlaybackAttributes>& attributes,
                                         const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : FFmpegPlayback(video, attributes, calculator) {
    if (!ffmpegService) return;
    // The factory that built the leaf reports a refused name, once for all its visuals.
    std::string path = PlaybackPaths::systemVideoPath(name, false);
    if (!path.empty()) initFFmpegPlayer(path);
}

void SystemVideoPlayback::acceptVisit(PlaybackVisitor* visitor) {
    if (visitor) visitor->visit(this);
}
