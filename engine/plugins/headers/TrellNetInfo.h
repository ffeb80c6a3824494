#pragma once

#include <stddef.h>
#include <stdint.h>

// Placement and identity of one output of the LED network, filled by the
// Trell-Net plug-in's ReadTrellNetInfo and applied by UpdateTrellNetInfo.
// Positions and sizes on the mapping space are in 1/256 pixel.
typedef struct TrellNetInfo {
    int32_t sizeX;
    int32_t sizeY;
    int32_t centerX;
    int32_t centerY;
    int32_t rotation;       // degrees
    int32_t flipVertical;   // 0 or 1
    int32_t flipHorizontal; // 0 or 1
    int32_t reserved;       // 0
    uint64_t uniqueId;      // the output's own unique id
    int64_t outputId;       // device id x 100 + output number, or the window index
    uint32_t trellNetId;    // device id of the node
    uint32_t manufacturerId;
    int32_t outputNumber;
    int32_t segmentNumber;  // 0 when the output is not split
    int32_t deviceWidth;    // LEDs
    int32_t deviceHeight;   // LEDs
} TrellNetInfo;

static_assert(sizeof(TrellNetInfo) == 72, "TrellNetInfo is 72 bytes");
static_assert(offsetof(TrellNetInfo, sizeX) == 0, "TrellNetInfo::sizeX");
static_assert(offsetof(TrellNetInfo, sizeY) == 4, "TrellNetInfo::sizeY");
static_assert(offsetof(TrellNetInfo, centerX) == 8, "TrellNetInfo::centerX");
static_assert(offsetof(TrellNetInfo, centerY) == 12, "TrellNetInfo::centerY");
static_assert(offsetof(TrellNetInfo, rotation) == 16, "TrellNetInfo::rotation");
static_assert(offsetof(TrellNetInfo, flipVertical) == 20, "TrellNetInfo::flipVertical");
static_assert(offsetof(TrellNetInfo, flipHorizontal) == 24, "TrellNetInfo::flipHorizontal");
static_assert(offsetof(TrellNetInfo, reserved) == 28, "TrellNetInfo::reserved");
static_assert(offsetof(TrellNetInfo, uniqueId) == 32, "TrellNetInfo::uniqueId");
static_assert(offsetof(TrellNetInfo, outputId) == 40, "TrellNetInfo::outputId");
static_assert(offsetof(TrellNetInfo, trellNetId) == 48, "TrellNetInfo::trellNetId");
static_assert(offsetof(TrellNetInfo, manufacturerId) == 52, "TrellNetInfo::manufacturerId");
static_assert(offsetof(TrellNetInfo, outputNumber) == 56, "TrellNetInfo::outputNumber");
static_assert(offsetof(TrellNetInfo, segmentNumber) == 60, "TrellNetInfo::segmentNumber");
static_assert(offsetof(TrellNetInfo, deviceWidth) == 64, "TrellNetInfo::deviceWidth");
static_assert(offsetof(TrellNetInfo, deviceHeight) == 68, "TrellNetInfo::deviceHeight");
