#include "TestVideo.h"

#include "../../../tools/videogen/VideoMuxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

// Encodes a grey-level video through VideoMuxer. It creates the muxer with the named encoder and
// configures size, rate, key frames and B-frames. It then opens the encoder with the parsed
// options and starts the file. Each frame gets luma from the pattern and neutral chroma before
// drain receives it, and finish closes the file. Any failing step returns false.
bool writeTestVideo(const std::string& path, const TestVideoSpec& spec, const LumaPattern& luma) {
    VideoMuxer m;
    if (!m.create(path, nullptr, avcodec_find_encoder_by_name(spec.codec))) return false;
    m.configure(spec.width, spec.height, spec.framesPerSecond, spec.keyFrameInterval, spec.maxBFrames, 2);
    AVDictionary* options = nullptr;
    // The options string is split at ":" into pairs and at "=" into key and value.
    if (av_dict_parse_string(&options, spec.encoderOptions, "=", ":", 0) < 0) {
        av_dict_free(&options);
        return false;
    }
    int opened = avcodec_open2(m.encoder, m.encoder->codec, &options);
    // An option the encoder does not know is a mistake in the test, not a default.
    bool allUsed = av_dict_count(options) == 0;
    av_dict_free(&options);
    if (opened < 0 || !allUsed || !m.start(path)) return false;

    // The start is counted in frames. For example, 1400 ms at 10 fps gives 14, so frame i gets pts
    // 14 + i.
    const int64_t firstPts = int64_t{spec.startMs} * spec.framesPerSecond / 1000;
    for (int i = 0; i < spec.frameCount; ++i) {
        // The encoder may still hold the previous frame's buffers, and this gives the frame
        // writable ones before it is overwritten.
        if (av_frame_make_writable(m.frame) < 0) return false;
        for (int y = 0; y < spec.height; ++y) {
            uint8_t* row = m.frame->data[0] + y * m.frame->linesize[0];
            for (int x = 0; x < spec.width; ++x) row[x] = luma(i, x, y);
        }
        // The chroma planes are half size, rounded up. Their value 128 is neutral, so every pixel
        // is a pure grey.
        for (int p = 1; p < 3; ++p)
            for (int y = 0; y < (spec.height + 1) / 2; ++y)
                for (int x = 0; x < (spec.width + 1) / 2; ++x) m.frame->data[p][y * m.frame->linesize[p] + x] = 128;
        m.frame->pts = firstPts + i;
        if (!m.drain(m.frame)) return false;
    }
    return m.finish();
}
