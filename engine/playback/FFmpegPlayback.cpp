/*
 * Decodes a video leaf of a playback tree at the clip time its element shows. initFFmpegPlayer
 * reads the file's playability, length and picture size once. getFrame then opens the decoder
 * lazily through openPlayer, sizes its frame buffer to the destination rectangle capped at the
 * movie's size, and asks for the bitmap at the truncated real position. lastTime and lastBitmap
 * let repeated calls at the same time reuse the last bitmap without decoding. stop and the
 * destructor give the decoder back, and stop also clears openRefused so the next frame may try
 * again.
 */
#include "playback/FFmpegPlayback.h"

#include <algorithm>
#include <cmath>

#include "core/ServiceManager.h"
#include "model/VisualPositionElement.h"
#include "playback/MediaFiles.h"
#include "services/FFmpegServiceWrapper.h"

FFmpegPlayback::FFmpegPlayback(VisualPositionElement* element, const std::shared_ptr<PlaybackAttributes>& attributes,
                               const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : BasicPlayback(element, attributes, calculator),
      ffmpegService(T_StaticSingleton<ServiceManager>::Instance().getFFmpegService()),
      name(element->getName()) {}

FFmpegPlayback::~FFmpegPlayback() { closePlayer(); }

void FFmpegPlayback::initFFmpegPlayer(const std::string& path) {
    // Without a service or a path, playable stays false, so openPlayer never tries to open
    // anything.
    if (!ffmpegService || path.empty()) return;
    this->path = path;
    MediaFiles::Video video = MediaFiles::video(path);
    playable = video.playable;
    realDuration = video.duration;
    movieWidth = video.width;
    movieHeight = video.height;
}

bool FFmpegPlayback::openPlayer() {
    if (player) return true;
    if (!playable || openRefused || !ffmpegService) return false;
    // A refusal is said once per file; the visual tries again when it next starts.
    player = MediaFiles::open(path, MediaFileReport::UnreadableVideo,
                              [this] { return ffmpegService->allocatePlayer(path.c_str()); });
    // Remembering the refusal keeps every later frame from retrying the open until stop clears the
    // flag.
    openRefused = !player;
    if (!player) return false;
    // A fresh decoder has drawn nothing, so time 0 with no bitmap forces getFrame to render on its
    // first call.
    lastTime = 0;
    lastBitmap = nullptr;
    allocateFrameBuffer();
    return true;
}

void FFmpegPlayback::closePlayer() {
    if (player && ffmpegService) ffmpegService->deletePlayer(player);
    player = nullptr;
    lastBitmap = nullptr;
    lastTime = 0;
}

bool FFmpegPlayback::stop() {
    closePlayer();
    openRefused = false;
    return true;
}

void FFmpegPlayback::allocateFrameBuffer() {
    if (!player) return;
    // The decoder scales down to the place the picture is drawn in, never up.
    long width = std::max(1, std::min(destinationWidth(), static_cast<int>(movieWidth)));
    long height = std::max(1, std::min(destinationHeight(), static_cast<int>(movieHeight)));
    ffmpegService->alocateFrameBuffer(player, width, height);
}

void FFmpegPlayback::renderBitMap(int64_t t) {
    if (!player) return;
    // The decoder is only played forward, so a time earlier than the last one rendered needs a
    // seek first.
    if (lastTime > t) ffmpegService->seek(player, static_cast<long>(t));
    lastBitmap = ffmpegService->playTo(player, static_cast<long>(t));
}

std::shared_ptr<Frame> FFmpegPlayback::getFrame() {
    bool changed = calculateDestinationRectangle();
    std::shared_ptr<Frame> frame = createFrame();
    // When the decoder cannot be opened, the frame still goes up, without a bitmap.
    if (openPlayer()) {
        double real = std::trunc(getRealPosition());
        // NaN, infinite or non-positive positions become 0, and the cap keeps the cast inside
        // int64_t; 1234.9 becomes 1234.
        int64_t t = std::isfinite(real) && real > 0.0 ? static_cast<int64_t>(std::min(real, 9.0e15)) : 0;
        if (t != lastTime || !lastBitmap) {
            // The buffer is resized only when the rectangle moved, and only when a new bitmap is
            // about to be decoded.
            if (changed) allocateFrameBuffer();
            renderBitMap(t);
            lastTime = t;
        }
        frame->setBitMap(lastBitmap);
    }
    return frame;
}
