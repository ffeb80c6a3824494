#include "TestVideo.h"

#include "../../../tools/videogen/VideoMuxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

bool writeTestVideo(const std::string& path, const TestVideoSpec& spec, const LumaPattern& luma) {
    VideoMuxer m;
    if (avformat_alloc_output_context2(&m.format, nullptr, nullptr, path.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder_by_name(spec.codec);
    if (!codec) return false;
    m.stream = avformat_new_stream(m.format, nullptr);
    m.encoder = avcodec_alloc_context3(codec);
    if (!m.stream || !m.encoder) return false;
    m.encoder->width = spec.width;
    m.encoder->height = spec.height;
    m.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    m.encoder->time_base = AVRational{1, spec.framesPerSecond};
    m.encoder->framerate = AVRational{spec.framesPerSecond, 1};
    m.encoder->gop_size = spec.keyFrameInterval;
    m.encoder->max_b_frames = spec.maxBFrames;
    m.encoder->flags |= AV_CODEC_FLAG_QSCALE;
    m.encoder->global_quality = FF_QP2LAMBDA * 2;
    if (m.format->oformat->flags & AVFMT_GLOBALHEADER) m.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (av_dict_parse_string(&options, spec.encoderOptions, "=", ":", 0) < 0) {
        av_dict_free(&options);
        return false;
    }
    int opened = avcodec_open2(m.encoder, codec, &options);
    // An option the encoder does not know is a mistake in the test, not a default.
    bool allUsed = av_dict_count(options) == 0;
    av_dict_free(&options);
    if (opened < 0 || !allUsed) return false;
    if (avcodec_parameters_from_context(m.stream->codecpar, m.encoder) < 0) return false;
    m.stream->time_base = m.encoder->time_base;
    if (avio_open(&m.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(m.format, nullptr) < 0) return false;

    m.frame = av_frame_alloc();
    m.packet = av_packet_alloc();
    if (!m.frame || !m.packet) return false;
    m.frame->format = AV_PIX_FMT_YUV420P;
    m.frame->width = spec.width;
    m.frame->height = spec.height;
    if (av_frame_get_buffer(m.frame, 0) < 0) return false;

    const int64_t firstPts = int64_t{spec.startMs} * spec.framesPerSecond / 1000;
    for (int i = 0; i < spec.frameCount; ++i) {
        if (av_frame_make_writable(m.frame) < 0) return false;
        for (int y = 0; y < spec.height; ++y) {
            uint8_t* row = m.frame->data[0] + y * m.frame->linesize[0];
            for (int x = 0; x < spec.width; ++x) row[x] = luma(i, x, y);
        }
        for (int p = 1; p < 3; ++p)
            for (int y = 0; y < (spec.height + 1) / 2; ++y)
                for (int x = 0; x < (spec.width + 1) / 2; ++x) m.frame->data[p][y * m.frame->linesize[p] + x] = 128;
        m.frame->pts = firstPts + i;
        if (!m.drain(m.frame)) return false;
    }
    if (!m.drain(nullptr)) return false;
    return av_write_trailer(m.format) >= 0;
}
