#pragma once

#include "model/VisualPositionElement.h"

// The common base of the two kinds of video visual.
class VideoFile : public VisualPositionElement {
public:
    VideoFile(VisualPositionElementType type, const std::string& name);
    VideoFile(const VideoFile& other) = default;
    ~VideoFile() override = default;
};
