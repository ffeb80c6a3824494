#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Writes small videos with the FFmpeg libraries, for the media tests and the
// decoder benchmark. Frames are YUV 4:2:0 with neutral chroma: grey levels only.
struct TestVideoSpec {
    int width = 160;
    int height = 120;
    int framesPerSecond = 10;
    int frameCount = 30;
    int keyFrameInterval = 10;
    const char* codec = "mpeg4";
    // Time stamp of the first frame, a whole number of frames: camera and broadcast
    // recordings seldom start at 0.
    int startMs = 0;
    // Frames coded out of display order, as most H.264 recordings have.
    int maxBFrames = 0;
    // Encoder options as "key=value:key=value" (for example "preset=veryfast:qp=10").
    const char* encoderOptions = "";
};

// Luma (16..235) of pixel (x, y) in frame number `frame`.
using LumaPattern = std::function<uint8_t(int frame, int x, int y)>;

// The container follows the path's extension (.mp4, .mkv, .avi, .ts). False on any failure.
bool writeTestVideo(const std::string& path, const TestVideoSpec& spec, const LumaPattern& luma);
