#ifndef LUMIVANE_PLUGIN_HEADERS_COM_H
#define LUMIVANE_PLUGIN_HEADERS_COM_H

// The call record through which the host sends numbered commands to a plug-in,
// the host data block it points to and the host functions a plug-in may fetch.
// Every offset and width here is part of the plug-in interface.

#include <cstddef>
#include <cstdint>

#include "bitmap.h"

// Four-character codes: the first character is the most significant byte.
constexpr int32_t fourCharCode(const char (&s)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(s[3])));
}

constexpr int32_t kTagService = fourCharCode("SERV");
constexpr int32_t kTagSource = fourCharCode("SRCE");
constexpr int32_t kTagFileIO = fourCharCode("FI/O");

static_assert(kTagService == 0x53455256, "'SERV'");
static_assert(kTagSource == 0x53524345, "'SRCE'");
static_assert(kTagFileIO == 0x46492F4F, "'FI/O'");

enum ComCommand : int64_t {
    ComStartEffect = 1,
    ComEndEffect = 2,
    ComRenderEffect = 4,
    ComGetExtensionTag = 5,
    ComGetDrawingBuffer = 6,
    ComReadServiceName = 7,
    ComInitService = 8,
    ComEndService = 9,
    ComReadServicePtr = 10,
    ComPreloadEffect = 11,
    ComUnloadEffect = 12,
    ComGetEffectInfos = 13,
    ComGetReferenceList = 14,
    ComApplicationStart = 15,
    ComApplicationEnd = 16,
};

enum ComFunction : int32_t {
    ComFuncGetMilliSecTime = 4,
    ComFuncDumpDebugInfos = 5,
    ComFuncRegistryGetService = 6,
    ComFuncAllocBitmap = 8,
    ComFuncReleaseBitmap = 9,
    ComFuncDumpMessageToConsole = 18,
    ComFuncDumpMessagesToConsole = 19,
    ComFuncDumpMessageNumToConsole = 20,
};

struct EffectCommunicator;

// Host functions, as a plug-in calls them after fetching them by index.
typedef int64_t (*GetMilliSecTimeFunc)();
typedef int (*DumpDebugInfosFunc)(const char* text);
typedef void* (*RegistryGetServiceFunc)(EffectCommunicator* own, int code);
typedef CBitMap* (*AllocBitmapFunc)(int width, int height, int bitsPerPixel, int pixelFormat);
typedef void (*ReleaseBitmapFunc)(CBitMap* bitmap);
typedef int (*DumpMessageToConsoleFunc)(const char* text);
typedef int (*DumpMessagesToConsoleFunc)(const char* a, const char* b);
typedef int (*DumpMessageNumToConsoleFunc)(const char* text, int n);

typedef void* (*GetZandrelFunctionFunc)(int index);
typedef void (*ApplicationLogCallback)(const char* text);

// The host data block, one static instance in the host.
struct ZandrelData {
    int32_t version;  // 0x00020000
    int32_t padding;
    CBitMap bitmaps[3];
    ApplicationLogCallback logCallback;
    void* reserved;
    GetZandrelFunctionFunc getFunction;
    void* registry;
};

static_assert(sizeof(ZandrelData) == 184, "ZandrelData is 184 bytes");
static_assert(offsetof(ZandrelData, version) == 0, "ZandrelData::version");
static_assert(offsetof(ZandrelData, bitmaps) == 8, "ZandrelData::bitmaps");
static_assert(offsetof(ZandrelData, logCallback) == 152, "ZandrelData::logCallback");
static_assert(offsetof(ZandrelData, reserved) == 160, "ZandrelData::reserved");
static_assert(offsetof(ZandrelData, getFunction) == 168, "ZandrelData::getFunction");
static_assert(offsetof(ZandrelData, registry) == 176, "ZandrelData::registry");

constexpr int32_t kHostVersion = 0x00020000;
// A plug-in refuses initialisation from a host of this version or lower.
constexpr int32_t kLowestRefusedHostVersion = 0x0001FFFF;

// Prepared by the host for ComGetEffectInfos; only preloadPerInstance is kept.
struct EffectInfos {
    int32_t word0;  // 1
    int32_t word4;
    int32_t word8;
    int32_t word12;  // -1
    int32_t word16;
    int32_t preloadPerInstance;
    uint8_t rest[32];
};

static_assert(sizeof(EffectInfos) == 56, "EffectInfos is 56 bytes");
static_assert(offsetof(EffectInfos, word12) == 12, "EffectInfos word 12");
static_assert(offsetof(EffectInfos, word16) == 16, "EffectInfos word 16");
static_assert(offsetof(EffectInfos, preloadPerInstance) == 20, "EffectInfos::preloadPerInstance");

struct EffectCommunicator {
    void* instance;
    void* effectDatas;
    int64_t command;
    ZandrelData* hostData;
    int64_t result;
    int32_t param1;
    int32_t param2;
    int32_t param3;
    int32_t padding;
    EffectInfos* effectInfos;
};

static_assert(sizeof(EffectCommunicator) == 64, "EffectCommunicator is 64 bytes");
static_assert(offsetof(EffectCommunicator, instance) == 0, "EffectCommunicator::instance");
static_assert(offsetof(EffectCommunicator, effectDatas) == 8, "EffectCommunicator::effectDatas");
static_assert(offsetof(EffectCommunicator, command) == 16, "EffectCommunicator::command");
static_assert(offsetof(EffectCommunicator, hostData) == 24, "EffectCommunicator::hostData");
static_assert(offsetof(EffectCommunicator, result) == 32, "EffectCommunicator::result");
static_assert(offsetof(EffectCommunicator, param1) == 40, "EffectCommunicator::param1");
static_assert(offsetof(EffectCommunicator, param2) == 44, "EffectCommunicator::param2");
static_assert(offsetof(EffectCommunicator, param3) == 48, "EffectCommunicator::param3");
static_assert(offsetof(EffectCommunicator, effectInfos) == 56, "EffectCommunicator::effectInfos");

// The one exported entry of every plug-in library.
extern "C" {
typedef int (*PluginMainFunc)(EffectCommunicator* com);
}

#endif
