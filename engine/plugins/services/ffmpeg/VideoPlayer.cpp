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
// A seek whose first frame comes later than the time asked for is tried again this
// much further back, doubling each time, until it lands early enough or at the start.
constexpr int64_t kSeekBackMs = 1000;
// Finding where a stream ends reads at most this many packets from its last key frame.
constexpr int kEndScanPackets = 5000;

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

    // The host counts time from the first frame; recordings cut from a camera or a
    // broadcast carry the clock of their source, which seldom starts at 0.
    if (stream->start_time != AV_NOPTS_VALUE)
        streamStart = stream->start_time;
    else if (format->start_time != AV_NOPTS_VALUE)
        streamStart = av_rescale_q(format->start_time, AV_TIME_BASE_Q, stream->time_base);
    seeksBySearch = format->iformat && (format->iformat->flags & AVFMT_TS_DISCONT);
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) frameStepMs = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));

    int64_t duration = 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        duration = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    } else if ((duration = measureDuration()) < 0) {
        logLine("FFMP: cannot go back to the start of %s", path);
        return false;
    } else if (duration == 0 && format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        duration = av_rescale(format->duration, 1000, AV_TIME_BASE);
    }
    durationMs = static_cast<long>(duration);
    videoWidth = stream->codecpar->width;
    videoHeight = stream->codecpar->height;
    deadline = 0;
    return true;
}

int64_t VideoPlayer::measureDuration() {
    // A container's own length may count from 0 (Matroska, QuickTime) or from its first
    // time stamp; only the stream's last packets tell. Without an index of key frames
    // finding them would mean reading the whole file, so those files keep the
    // container's figure (0 here); -1 when the file cannot be put back at its start.
    AVStream* stream = format->streams[streamIndex];
    int entries = avformat_index_get_entries_count(stream);
    const AVIndexEntry* last = entries > 0 ? avformat_index_get_entry(stream, entries - 1) : nullptr;
    if (!last || av_seek_frame(format, streamIndex, last->timestamp, AVSEEK_FLAG_BACKWARD) < 0) return 0;
    int64_t end = AV_NOPTS_VALUE;
    for (int i = 0; i < kEndScanPackets && av_read_frame(format, packet) >= 0; ++i) {
        if (packet->stream_index == streamIndex && packet->pts != AV_NOPTS_VALUE) {
            int64_t length = packet->duration > 0
                                 ? packet->duration
                                 : av_rescale_q(frameStepMs, AVRational{1, 1000}, stream->time_base);
            if (end == AV_NOPTS_VALUE || packet->pts + length > end) end = packet->pts + length;
        }
        av_packet_unref(packet);
    }
    av_packet_unref(packet);
    // Going back must not fail for want of the time the scan used.
    deadline = av_gettime_relative() + kOpenTimeoutUs;
    if (!seekToStart()) return -1;
    return end == AV_NOPTS_VALUE ? 0 : std::max<int64_t>(0, toMs(end));
}

int64_t VideoPlayer::toStreamTime(int64_t ms) const {
    return streamStart + av_rescale_q(ms, AVRational{1, 1000}, format->streams[streamIndex]->time_base);
}

int64_t VideoPlayer::toMs(int64_t streamTime) const {
    return av_rescale_q(streamTime - streamStart, format->streams[streamIndex]->time_base, AVRational{1, 1000});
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
    if (ts == AV_NOPTS_VALUE)
        time = lastFrameTime < 0 ? seekedTo : lastFrameTime + frameStepMs;
    else
        time = toMs(ts);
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
        if (packet->stream_index == streamIndex && (!awaitingKey || (packet->flags & AV_PKT_FLAG_KEY))) {
            // After a seek nothing before a key frame decodes to a whole picture.
            awaitingKey = false;
            // A damaged packet is skipped; the following ones may decode.
            avcodec_send_packet(decoder, packet);
        }
        av_packet_unref(packet);
        if (deadline != 0 && av_gettime_relative() > deadline) return false;
    }
}

void VideoPlayer::restartDecoding(int64_t from, bool fromKeyFrame) {
    avcodec_flush_buffers(decoder);
    av_frame_unref(current);
    av_frame_unref(pending);
    hasCurrent = false;
    hasPending = false;
    inputEnded = false;
    decoderEnded = false;
    converted = false;
    awaitingKey = fromKeyFrame;
    lastFrameTime = -1;
    seekedTo = from;
}

bool VideoPlayer::seekToStart() {
    // Byte 0 is the exact start of a file the demuxer can only search (MPEG-TS), where a
    // seek by time lands on whatever packet lies near; indexed files go to their first
    // key frame by time. Files without an index go back to the start as they can.
    auto byStart = [this] { return avformat_seek_file(format, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE) >= 0; };
    bool moved = (seeksBySearch && byStart()) ||
                 av_seek_frame(format, streamIndex, streamStart, AVSEEK_FLAG_BACKWARD) >= 0 ||
                 av_seek_frame(format, streamIndex, streamStart, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) >= 0 ||
                 byStart();
    if (!moved) {
        plugin_entry::log("FFMP: seek failed; playing on from where the decoder is");
        return false;
    }
    restartDecoding(0, false);
    return true;
}

void VideoPlayer::seekTo(int64_t time) {
    // An index puts a seek on the key frame before the target; a demuxer that searches
    // the file (MPEG-TS) lands on any packet before it, and then nothing decodes until
    // the next key frame. So each landing is judged by its first frame, and one that
    // comes too late is tried again further back.
    for (int64_t back = 0; time - back > 0; back = back > 0 ? back * 2 : kSeekBackMs) {
        int64_t from = time - back;
        if (av_seek_frame(format, streamIndex, toStreamTime(from), AVSEEK_FLAG_BACKWARD) < 0) break;
        restartDecoding(from, true);
        if (!decodeNext(pending)) {
            if (!decoderEnded) return;  // out of time: play on from here
            continue;
        }
        hasPending = true;
        pendingTime = frameTime(pending);
        if (pendingTime <= time) return;
    }
    seekToStart();
}

void VideoPlayer::seek(long time) {
    if (time < 0) time = 0;
    if (!hasCurrent || time >= currentFrom) return;
    deadline = av_gettime_relative() + kPlayTimeoutUs;
    seekTo(time);
    deadline = 0;
}

bool VideoPlayer::keyFrameAhead(int64_t time) {
    int64_t position = hasPending ? pendingTime : (hasCurrent ? currentTime : seekedTo);
    if (time - position <= kForwardJumpMs) return false;
    // A searched file has no index of key frames to ask; the seek finds out.
    if (seeksBySearch) return true;
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(format->streams[streamIndex],
                                                                      toStreamTime(time), AVSEEK_FLAG_BACKWARD);
    return key && toMs(key->timestamp) > position;
}

CBitMap* VideoPlayer::playTo(long time) {
    if (time < 0) time = 0;
    deadline = av_gettime_relative() + kPlayTimeoutUs;
    // Playing on decodes forward; only going back, or a long jump past a key
    // frame, moves the file position.
    if ((hasCurrent && time < currentFrom) || keyFrameAhead(time)) seekTo(time);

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
