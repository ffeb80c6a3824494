#pragma once

#include <cstdint>

#include "bitmap.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// One opened video file: decodes forward frame by frame and seeks only when a
// frame earlier than the one it holds is asked for, or for a long jump forward
// past a key frame. Frames are delivered as
// 32-bit bitmaps (B, G, R, A in memory) from the host allocator, scaled to the
// frame size asked for. Times are milliseconds from the video's first frame,
// whatever clock the stream itself carries. One owner at a time; no lock.
class VideoPlayer {
public:
    // A player, or null when the file cannot be opened as video.
    static VideoPlayer* open(const char* path);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Later frames come in this size; 0 (or less) keeps the video's own size.
    void setFrameSize(long width, long height);
    // Prepares going back to time; going forward needs nothing.
    void seek(long time);
    // The frame shown at time, owned by the player; null when none was decoded.
    CBitMap* playTo(long time);
    CBitMap* currentBitmap() const { return bitmap; }

    long duration() const { return durationMs; }
    int width() const { return videoWidth; }
    int height() const { return videoHeight; }

private:
    VideoPlayer() = default;
    bool openFile(const char* path);
    int64_t measureDuration();
    int64_t toStreamTime(int64_t ms) const;
    int64_t toMs(int64_t streamTime) const;
    void restartDecoding(int64_t from, bool fromKeyFrame);
    bool seekToStart();
    void seekTo(int64_t time);
    bool keyFrameAhead(int64_t time);
    bool decodeNext(AVFrame* into);
    int64_t frameTime(const AVFrame* frame);
    bool convertCurrent();
    static int interrupted(void* opaque);

    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* current = nullptr;  // the frame shown now
    AVFrame* pending = nullptr;  // decoded ahead, later than the time last asked for
    SwsContext* scaler = nullptr;
    CBitMap* bitmap = nullptr;

    int streamIndex = -1;
    int64_t streamStart = 0;       // stream time of the first frame, in stream units
    bool seeksBySearch = false;    // the demuxer finds times by searching the file, not an index
    int64_t frameStepMs = 40;      // used when a frame carries no time
    int64_t lastFrameTime = -1;
    int64_t deadline = 0;          // monotonic microseconds; blocking reads give up after it

    bool hasCurrent = false;
    bool hasPending = false;
    bool inputEnded = false;   // no more packets; the decoder is being drained
    bool decoderEnded = false; // no more frames
    bool converted = false;    // bitmap shows current at the asked size
    bool awaitingKey = false;  // after a seek: packets before the next key frame are dropped
    int64_t currentTime = 0;
    int64_t currentFrom = 0;   // the earliest time current stands for
    int64_t pendingTime = 0;
    int64_t seekedTo = 0;      // where the file was last put; decoding goes on from there

    long requestedWidth = 0;
    long requestedHeight = 0;
    long durationMs = 0;
    int videoWidth = 0;
    int videoHeight = 0;
};
