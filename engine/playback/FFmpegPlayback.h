#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "playback/BasicPlayback.h"

class FFmpegServiceWrapper;

// A leaf that decodes a video file at the clip time its element shows, at no
// more than the size it is drawn in. The decoder, and the file it holds open,
// are taken when the visual starts to play and given back when it stops:
// a sequence of thousands of videos holds one per playing layer.
class FFmpegPlayback : public BasicPlayback {
public:
    FFmpegPlayback(VisualPositionElement* element, const std::shared_ptr<PlaybackAttributes>& attributes,
                   const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    ~FFmpegPlayback() override;

    std::shared_ptr<Frame> getFrame() override;
    double getRealDuration() override { return realDuration; }
    // Closes the decoder; the next frame opens it again.
    bool stop() override;

    // Takes the file's length and size, asked once per file; the decoder
    // itself is opened by the first frame.
    void initFFmpegPlayer(const std::string& path);
    void allocateFrameBuffer();
    void renderBitMap(int64_t t);

    bool hasPlayer() const { return player != nullptr; }
    // The decoder takes the file: it will open when the visual plays.
    bool isPlayable() const { return playable; }
    const std::string& getName() const { return name; }
    int32_t getMovieWidth() const { return movieWidth; }
    int32_t getMovieHeight() const { return movieHeight; }

protected:
    // True when a player is open now; refused opens are not tried again until the visual stops.
    bool openPlayer();
    void closePlayer();

    std::shared_ptr<FFmpegServiceWrapper> ffmpegService;
    std::string name;
    std::string path;
    bool playable = false;
    bool openRefused = false;
    void* player = nullptr;
    int64_t lastTime = 0;
    int32_t movieWidth = 0;
    int32_t movieHeight = 0;
    double realDuration = 0.0;
    CBitMap* lastBitmap = nullptr;
};
