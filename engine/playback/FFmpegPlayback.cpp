#include "playback/FFmpegPlayback.h"

#include <algorithm>
#include <cmath>

#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/VisualPositionElement.h"
#include "services/FFmpegServiceWrapper.h"

FFmpegPlayback::FFmpegPlayback(VisualPositionElement* element, const std::shared_ptr<PlaybackAttributes>& attributes,
                               const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : BasicPlayback(element, attributes, calculator),
      ffmpegService(T_StaticSingleton<ServiceManager>::Instance().getFFmpegService()),
      name(element->getName()) {}

FFmpegPlayback::~FFmpegPlayback() {
    if (player && ffmpegService) ffmpegService->deletePlayer(player);
    player = nullptr;
}

void FFmpegPlayback::initFFmpegPlayer(const std::string& path) {
    if (!ffmpegService || path.empty()) return;
    player = ffmpegService->allocatePlayer(path.c_str());
    if (!player) {
        T_StaticSingleton<Trace>::Instance().UserError("Could not open the video %s", path.c_str());
        return;
    }
    long duration = ffmpegService->getDuration(player);
    realDuration = duration > 0 ? static_cast<double>(duration) : 0.0;
    int width = 0;
    int height = 0;
    ffmpegService->getMovieSize(player, width, height);
    movieWidth = width > 0 ? width : 0;
    movieHeight = height > 0 ? height : 0;
    allocateFrameBuffer();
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
    if (lastTime > t) ffmpegService->seek(player, static_cast<long>(t));
    lastBitmap = ffmpegService->playTo(player, static_cast<long>(t));
}

std::shared_ptr<Frame> FFmpegPlayback::getFrame() {
    bool changed = calculateDestinationRectangle();
    std::shared_ptr<Frame> frame = createFrame();
    if (player) {
        double real = std::trunc(getRealPosition());
        int64_t t = std::isfinite(real) && real > 0.0 ? static_cast<int64_t>(std::min(real, 9.0e15)) : 0;
        if (t != lastTime || !lastBitmap) {
            if (changed) allocateFrameBuffer();
            renderBitMap(t);
            lastTime = t;
        }
        frame->setBitMap(lastBitmap);
    }
    return frame;
}
