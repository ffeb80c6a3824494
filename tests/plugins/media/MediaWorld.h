#pragma once

#include <memory>
#include <string>

#include "PluginSandbox.h"
#include "core/CEffectRegistry.h"
#include "services/FFmpegServiceImpl.h"
#include "services/ImageServiceImpl.h"

// The real 'FFMP' and 'JPEG' plug-ins loaded from a private plug-ins folder,
// their wrappers, and the media files the tests read, made once per run.
class MediaWorld {
public:
    static MediaWorld& get();
    ~MediaWorld();

    // The test video: 160 x 120, 10 frames a second, 30 frames, a key frame every
    // 10; the top half of frame i has the grey of videoGrey(i), the bottom half is black.
    static constexpr int kVideoWidth = 160;
    static constexpr int kVideoHeight = 120;
    static constexpr int kFrameMs = 100;
    static constexpr int kFrameCount = 30;
    static int videoLuma(int frame) { return 40 + 6 * frame; }
    // The RGB level a decoder gives for videoLuma(frame) (video range).
    static int videoGrey(int frame) { return (videoLuma(frame) - 16) * 255 / 219; }

    // The long clip: 32 x 24, 10 frames a second, 100 frames, a key frame every
    // 10; frame i is all the grey of longLuma(i).
    static constexpr int kLongFrameCount = 100;
    static int longLuma(int frame) { return 20 + 2 * frame; }
    static int longGrey(int frame) { return (longLuma(frame) - 16) * 255 / 219; }

    std::string file(const std::string& name) const { return folder + name; }

    std::string folder;        // media files, ends with the separator
    PluginSandbox plugins{{"ffmpeg.so", "image.so"}};
    std::unique_ptr<FFmpegServiceImpl> video;
    std::unique_ptr<ImageServiceImpl> images;
    std::string mp4, mkv, longClip, png, jpg, text, empty, garbage, truncatedMkv, truncatedMp4, truncatedPng, corruptMkv,
        corruptMp4, corruptPng;
    bool ready = false;

private:
    MediaWorld();
};
