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
};

// Luma (16..235) of pixel (x, y) in frame number `frame`.
using LumaPattern = std::function<uint8_t(int frame, int x, int y)>;

// The container follows the path's extension (.mp4, .mkv, .avi). False on any failure.
bool writeTestVideo(const std::string& path, const TestVideoSpec& spec, const LumaPattern& luma);
