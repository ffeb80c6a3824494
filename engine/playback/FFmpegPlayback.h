#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "playback/BasicPlayback.h"

class FFmpegServiceWrapper;

// A leaf that decodes a video file at the clip time its element shows, at no
// more than the size it is drawn in.
class FFmpegPlayback : public BasicPlayback {
public:
    FFmpegPlayback(VisualPositionElement* element, const std::shared_ptr<PlaybackAttributes>& attributes,
                   const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    ~FFmpegPlayback() override;

    std::shared_ptr<Frame> getFrame() override;
    double getRealDuration() override { return realDuration; }

    void initFFmpegPlayer(const std::string& path);
    void allocateFrameBuffer();
    void renderBitMap(int64_t t);

    bool hasPlayer() const { return player != nullptr; }
    const std::string& getName() const { return name; }
    int32_t getMovieWidth() const { return movieWidth; }
    int32_t getMovieHeight() const { return movieHeight; }

protected:
    std::shared_ptr<FFmpegServiceWrapper> ffmpegService;
    std::string name;
    void* player = nullptr;
    int64_t lastTime = 0;
    int32_t movieWidth = 0;
    int32_t movieHeight = 0;
    double realDuration = 0.0;
    CBitMap* lastBitmap = nullptr;
};
