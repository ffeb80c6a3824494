#pragma once

// An encoder writing into a container file, torn down in the right order
// whatever step failed. Shared by the video generator of the shipped content
// and the tests' video writer.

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
