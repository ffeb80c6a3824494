#pragma once

#include <cstdint>
#include <string>

// What the mapping controller knows of an Art-Net fixture the user creates.
// Positions and sizes on the canvas are in 1/256 pixel.
struct ArtNetInfo {
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    int32_t rotation = 0;
    int32_t flipVertical = 0;
    int32_t flipHorizontal = 0;
    int64_t outputId = 0;
    int32_t deviceWidth = 0;
    int32_t deviceHeight = 0;
    std::string ip;
    std::string manufacturerName;
    std::string deviceName;
    std::string kind;
    std::string protocolName;
    int32_t subnet = 0;
    int32_t universe = 0;
    int32_t channel = 1;
};
