#pragma once

#include "playback/FFmpegPlayback.h"

class SystemVideoFile;

// A video the user chose from the file system, named by its full path.
class SystemVideoPlayback : public FFmpegPlayback {
public:
    SystemVideoPlayback(SystemVideoFile* video, const std::shared_ptr<PlaybackAttributes>& attributes,
                        const std::shared_ptr<DestinationRectangleCalculator>& calculator);

    void acceptVisit(PlaybackVisitor* visitor) override;
};
