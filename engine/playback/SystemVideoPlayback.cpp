#include "playback/SystemVideoPlayback.h"

#include "model/SystemVideoFile.h"
#include "playback/PlaybackPaths.h"
#include "playback/PlaybackVisitor.h"

SystemVideoPlayback::SystemVideoPlayback(SystemVideoFile* video, const std::shared_ptr<PlaybackAttributes>& attributes,
                                         const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : FFmpegPlayback(video, attributes, calculator) {
    if (!ffmpegService) return;
    std::string path = PlaybackPaths::systemVideoPath(name);
    if (!path.empty()) initFFmpegPlayer(path);
}

void SystemVideoPlayback::acceptVisit(PlaybackVisitor* visitor) {
    if (visitor) visitor->visit(this);
}
