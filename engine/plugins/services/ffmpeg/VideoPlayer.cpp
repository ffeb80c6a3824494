#include "VideoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

#include "PluginEntry.h"

namespace {

// Opening gives up after this long, so a file that is not a video is refused quickly
// even when a demuxer would read far into it.
constexpr int64_t kOpenTimeoutUs = 3'000'000;
// One PlayTo decodes forward for at most this long and then shows what it has.
constexpr int64_t kPlayTimeoutUs = 2'000'000;
// A jump forward longer than this goes to the key frame before the target when
// that key frame lies ahead, instead of decoding every frame in between.
constexpr int64_t kForwardJumpMs = 3000;
// Bitmap bounds are 16-bit.
constexpr long kMaxSide = 0x7FFF;

// Demuxers that open files no user would call a video: still pictures (the image
// service handles those) and text shown as a terminal.
bool isRefusedFormat(const char* name) {
    if (!name) return true;
    static const char* const refused[] = {"tty", "image2", "bin", "xbin", "adf", "idf", "txt"};
    for (const char* r : refused)
        if (std::strcmp(name, r) == 0) return true;
    return std::strstr(name, "_pipe") != nullptr;
}

CBitMap* allocBitmap(int width, int height) {
    auto fn = reinterpret_cast<AllocBitmapFunc>(plugin_entry::hostFunction(ComFuncAllocBitmap));
    return fn ? fn(width, height, 32, 0) : nullptr;
}

void releaseBitmap(CBitMap* bitmap) {
    if (!bitmap) return;
    auto fn = reinterpret_cast<ReleaseBitmapFunc>(plugin_entry::hostFunction(ComFuncReleaseBitmap));
    if (fn) fn(bitmap);
}

void logLine(const char* format, const char* text) {
    char line[1024];
    std::snprintf(line, sizeof line, format, text ? text : "");
    plugin_entry::log(line);
}

}  // namespace

VideoPlayer* VideoPlayer::open(const char* path) {
    if (!path || !*path) return nullptr;
    VideoPlayer* player = new (std::nothrow) VideoPlayer();
    if (!player) return nullptr;
    if (!player->openFile(path)) {
        delete player;
        return nullptr;
    }
    return player;
}

VideoPlayer::~VideoPlayer() {
    releaseBitmap(bitmap);
    sws_freeContext(scaler);
    av_frame_free(&current);
    av_frame_free(&pending);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
}

int VideoPlayer::interrupted(void* opaque) {
    const VideoPlayer* self = static_cast<const VideoPlayer*>(opaque);
    return self->deadline != 0 && av_gettime_relative() > self->deadline;
}

bool VideoPlayer::openFile(const char* path) {
    format = avformat_alloc_context();
    if (!format) return false;
    format->interrupt_callback.callback = &VideoPlayer::interrupted;
    format->interrupt_callback.opaque = this;
    deadline = av_gettime_relative() + kOpenTimeoutUs;
    if (avformat_open_input(&format, path, nullptr, nullptr) < 0) {
        // avformat_open_input frees the context on failure.
        format = nullptr;
        logLine("FFMP: cannot open %s as video", path);
        return false;
    }
    if (isRefusedFormat(format->iformat ? format->iformat->name : nullptr)) {
        logLine("FFMP: %s is not a video", path);
        return false;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) {
        logLine("FFMP: no stream information in %s", path);
        return false;
    }

    const AVCodec* codec = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        // A cover picture in an audio file is not a video.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;
        if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0) continue;
        codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) continue;
        streamIndex = static_cast<int>(i);
        break;
    }
    if (streamIndex < 0) {
        logLine("FFMP: no decodable video stream in %s", path);
        return false;
    }
    AVStream* stream = format->streams[streamIndex];
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex) format->streams[i]->discard = AVDISCARD_ALL;

    decoder = avcodec_alloc_context3(codec);
    if (!decoder || avcodec_parameters_to_context(decoder, stream->codecpar) < 0) return false;
    // The decoder runs on the calling engine thread and starts no threads of its own.
    decoder->thread_count = 1;
    if (avcodec_open2(decoder, codec, nullptr) < 0) {
        logLine("FFMP: cannot open the decoder for %s", path);
        return false;
    }
    packet = av_packet_alloc();
    current = av_frame_alloc();
    pending = av_frame_alloc();
    if (!packet || !current || !pending) return false;

    streamStart = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) frameStepMs = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));

    int64_t duration = 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        duration = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        duration = av_rescale(format->duration, 1000, AV_TIME_BASE);
    durationMs = static_cast<long>(duration);
    videoWidth = stream->codecpar->width;
    videoHeight = stream->codecpar->height;
    deadline = 0;
    return true;
}

void VideoPlayer::setFrameSize(long width, long height) {
    width = std::clamp(width, 0L, kMaxSide);
    height = std::clamp(height, 0L, kMaxSide);
    if (width == requestedWidth && height == requestedHeight) return;
    requestedWidth = width;
    requestedHeight = height;
    converted = false;
}

int64_t VideoPlayer::frameTime(const AVFrame* frame) {
    int64_t ts = frame->best_effort_timestamp;
    int64_t time;
    if (ts == AV_NOPTS_VALUE) {
        time = lastFrameTime < 0 ? 0 : lastFrameTime + frameStepMs;
    } else {
        AVRational base = format->streams[streamIndex]->time_base;
        time = av_rescale_q(ts - streamStart, base, AVRational{1, 1000});
    }
    lastFrameTime = time;
    return time;
}

bool VideoPlayer::decodeNext(AVFrame* into) {
    if (decoderEnded) return false;
    for (;;) {
        int r = avcodec_receive_frame(decoder, into);
        if (r == 0) return true;
        if (r != AVERROR(EAGAIN) || inputEnded) {
            decoderEnded = true;
            return false;
        }
        r = av_read_frame(format, packet);
        if (r < 0) {
            // End of file or a broken tail: drain what the decoder still holds.
            inputEnded = true;
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (packet->stream_index == streamIndex) {
            // A damaged packet is skipped; the following ones may decode.
            avcodec_send_packet(decoder, packet);
        }
        av_packet_unref(packet);
        if (deadline != 0 && av_gettime_relative() > deadline) return false;
    }
}

void VideoPlayer::seekTo(int64_t time) {
    AVStream* stream = format->streams[streamIndex];
    int64_t target = streamStart + av_rescale_q(time, AVRational{1, 1000}, stream->time_base);
    if (av_seek_frame(format, streamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0) {
        seekedTo = time;
    } else if (av_seek_frame(format, streamIndex, streamStart, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) >= 0 ||
               avformat_seek_file(format, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE) >= 0) {
        // Files without an index go back to the start and decode forward from there.
        seekedTo = 0;
    } else {
        plugin_entry::log("FFMP: seek failed; playing on from where the decoder is");
        return;
    }
    avcodec_flush_buffers(decoder);
    av_frame_unref(current);
    av_frame_unref(pending);
    hasCurrent = false;
    hasPending = false;
    inputEnded = false;
    decoderEnded = false;
    converted = false;
    lastFrameTime = -1;
}

void VideoPlayer::seek(long time) {
    if (time < 0) time = 0;
    if (hasCurrent && time < currentFrom) seekTo(time);
}

bool VideoPlayer::keyFrameAhead(int64_t time) {
    int64_t position = hasPending ? pendingTime : (hasCurrent ? currentTime : seekedTo);
    if (time - position <= kForwardJumpMs) return false;
    AVStream* stream = format->streams[streamIndex];
    int64_t target = streamStart + av_rescale_q(time, AVRational{1, 1000}, stream->time_base);
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(stream, target, AVSEEK_FLAG_BACKWARD);
    if (!key) return false;
    int64_t keyTime = av_rescale_q(key->timestamp - streamStart, stream->time_base, AVRational{1, 1000});
    return keyTime > position;
}

CBitMap* VideoPlayer::playTo(long time) {
    if (time < 0) time = 0;
    // Playing on decodes forward; only going back, or a long jump past a key
    // frame, moves the file position.
    if ((hasCurrent && time < currentFrom) || keyFrameAhead(time)) seekTo(time);

    deadline = av_gettime_relative() + kPlayTimeoutUs;
    for (;;) {
        if (hasPending) {
            if (!hasCurrent || pendingTime <= time) {
                currentFrom = hasCurrent ? pendingTime : std::min<int64_t>(pendingTime, time);
                std::swap(current, pending);
                av_frame_unref(pending);
                currentTime = pendingTime;
                hasCurrent = true;
                hasPending = false;
                converted = false;
                continue;
            }
            break;
        }
        if (decoderEnded) break;
        if (!decodeNext(pending)) {
            if (!decoderEnded) break;  // out of time: show what we have
            continue;
        }
        hasPending = true;
        pendingTime = frameTime(pending);
    }
    deadline = 0;

    if (!hasCurrent) return nullptr;
    if (!converted && !convertCurrent()) return nullptr;
    return bitmap;
}

bool VideoPlayer::convertCurrent() {
    if (current->width <= 0 || current->height <= 0 || current->format < 0) return false;
    int width = requestedWidth > 0 ? static_cast<int>(requestedWidth) : std::min<int>(current->width, kMaxSide);
    int height = requestedHeight > 0 ? static_cast<int>(requestedHeight) : std::min<int>(current->height, kMaxSide);
    if (!bitmap || bitmapWidth(*bitmap) != width || bitmapHeight(*bitmap) != height) {
        releaseBitmap(bitmap);
        bitmap = allocBitmap(width, height);
        if (!bitmap) {
            plugin_entry::log("FFMP: no frame bitmap (host allocator missing or out of memory)");
            return false;
        }
    }
    // Frames at their own size are only converted, which point sampling does exactly;
    // scaled frames are area-averaged, which does not shimmer on small LED outputs and
    // costs about half of a bilinear filter when shrinking a large video.
    bool sameSize = width == current->width && height == current->height;
    scaler = sws_getCachedContext(scaler, current->width, current->height,
                                  static_cast<AVPixelFormat>(current->format), width, height, AV_PIX_FMT_BGRA,
                                  sameSize ? SWS_POINT : SWS_AREA, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    uint8_t* planes[4] = {static_cast<uint8_t*>(bitmap->data), nullptr, nullptr, nullptr};
    int strides[4] = {bitmap->rowBytes, 0, 0, 0};
    if (sws_scale(scaler, current->data, current->linesize, 0, current->height, planes, strides) <= 0) return false;
    converted = true;
    return true;
}
