#pragma once

// An encoder writing into a container file, torn down in the right order
// whatever step failed. Shared by the video generator of the shipped content
// and the tests' video writer.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct VideoMuxer {
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~VideoMuxer() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
    // The container, its one stream and an encoder of the codec; null format
    // name: the container follows the path's extension.
    bool create(const std::string& path, const char* formatName, const AVCodec* codec) {
        if (!codec || avformat_alloc_output_context2(&format, nullptr, formatName, path.c_str()) < 0) return false;
        stream = avformat_new_stream(format, nullptr);
        encoder = avcodec_alloc_context3(codec);
        return stream && encoder;
    }
    // Planar 4:2:0 pictures at a fixed quantiser (quality: the quantiser).
    void configure(int width, int height, int framesPerSecond, int keyFrameInterval, int maxBFrames, int quality) {
        encoder->width = width;
        encoder->height = height;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder->time_base = AVRational{1, framesPerSecond};
        encoder->framerate = AVRational{framesPerSecond, 1};
        encoder->gop_size = keyFrameInterval;
        encoder->max_b_frames = maxBFrames;
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * quality;
        if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // Once the encoder is open: the file, its header and a frame of the
    // encoder's size to fill.
    bool start(const std::string& path) {
        if (avcodec_parameters_from_context(stream->codecpar, encoder) < 0) return false;
        stream->time_base = encoder->time_base;
        if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
        if (avformat_write_header(format, nullptr) < 0) return false;
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!frame || !packet) return false;
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = encoder->width;
        frame->height = encoder->height;
        return av_frame_get_buffer(frame, 0) >= 0;
    }
    // Flushes the encoder and closes the container.
    bool finish() { return drain(nullptr) && av_write_trailer(format) >= 0; }
    // Sends one frame (null flushes) and writes every packet the encoder has ready.
    bool drain(const AVFrame* input) {
        if (avcodec_send_frame(encoder, input) < 0) return false;
        for (;;) {
            int r = avcodec_receive_packet(encoder, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // Every frame lasts one tick; without it the last frame has no length and
            // the mp4 muxer trims it off.
            if (packet->duration <= 0) packet->duration = 1;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }
};
