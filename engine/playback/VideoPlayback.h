#pragma once

#include "playback/FFmpegPlayback.h"

class InternalVideoFile;

// A built-in video, found in the videos folder by its name.
class VideoPlayback : public FFmpegPlayback {
public:
    VideoPlayback(InternalVideoFile* video, const std::shared_ptr<PlaybackAttributes>& attributes,
                  const std::shared_ptr<DestinationRectangleCalculator>& calculator);

    void initVideoPlayer();
    void acceptVisit(PlaybackVisitor* visitor) override;
};
