/*
 * Supplies the host's half of the plug-in interface. One global data block is shared by every call
 * record: EffectCommunicatorInit points a record at it, and plug-ins fetch host functions by index
 * through GetZandrelFunction. The registry pointer stored in the block feeds the clock and service
 * lookups. Text output goes to an installed log callback or else to stdout. Bitmaps are allocated
 * with rows padded to 16 bytes, and a static object frees the block's owned bitmap pixels at exit.
 */
#include "core/HostFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/CEffectRegistry.h"

// Constant-initialised, so it is valid before any other static object runs.
ZandrelData gZandrelData = {
    kHostVersion,
    0,
    {{nullptr, 32, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
     {nullptr, 32, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
     {nullptr, 32, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0}},
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

namespace {
// At exit each of the block's bitmap records frees the pixels it owns.
struct HostDataBitmapsRelease {
    // Runs at static destruction; only owned pixels are freed, and each record is reset so a later
    // read finds no data.
    ~HostDataBitmapsRelease() {
        for (CBitMap& b : gZandrelData.bitmaps) {
            if (b.ownsData) std::free(b.data);
            b.data = nullptr;
            b.ownsData = 0;
        }
    }
} gHostDataBitmapsRelease;
}  // namespace

// An unknown index gives null, and the caller must cast the pointer back to the matching
// signature.
void* GetZandrelFunction(int index) {
    switch (index) {
    case ComFuncGetMilliSecTime:
        return reinterpret_cast<void*>(&getMilliSecTime);
    case ComFuncDumpDebugInfos:
        return reinterpret_cast<void*>(&DumpDebugInfos);
    case ComFuncRegistryGetService:
        return reinterpret_cast<void*>(&RegistryGetService);
    case ComFuncAllocBitmap:
        return reinterpret_cast<void*>(&AllocBitmap);
    case ComFuncReleaseBitmap:
        return reinterpret_cast<void*>(&ReleaseBitmap);
    case ComFuncDumpMessageToConsole:
        return reinterpret_cast<void*>(&DumpMessageToConsole);
    case ComFuncDumpMessagesToConsole:
        return reinterpret_cast<void*>(&DumpMessagesToConsole);
    case ComFuncDumpMessageNumToConsole:
        return reinterpret_cast<void*>(&DumpMessageNumToConsole);
    default:
        return nullptr;
    }
}

// Zero until a registry has been stored in the block.
int64_t getMilliSecTime() {
    CEffectRegistry* registry = static_cast<CEffectRegistry*>(gZandrelData.registry);
    return registry ? registry->getClock().milliseconds() : 0;
}

// A null text is ignored. A missing line end is supplied, as a separate callback call, so an empty
// string produces one blank line.
int DumpDebugInfos(const char* text) {
    if (!text) return 0;
    size_t length = std::strlen(text);
    bool endsWithNewline = length > 0 && text[length - 1] == '\n';
    // Read once, so the text and its line end go to the same target.
    ApplicationLogCallback callback = gZandrelData.logCallback;
    if (callback) {
        callback(text);
        if (!endsWithNewline) callback("\n");
    } else {
        std::fputs(text, stdout);
        if (!endsWithNewline) std::fputc('\n', stdout);
    }
    return 0;
}

int DumpMessageToConsole(const char* text) { return DumpDebugInfos(text); }

int DumpMessagesToConsole(const char* a, const char* b) {
    DumpDebugInfos(a);
    DumpDebugInfos(b);
    return 0;
}

// The format ends the line, so nothing is added: ("frames", 3) gives "frames : 3\n". A text cut at
// 1023 characters loses its line end, and DumpDebugInfos adds one.
int DumpMessageNumToConsole(const char* text, int n) {
    char line[1024];
    std::snprintf(line, sizeof line, "%s : %d\n", text ? text : "", n);
    return DumpDebugInfos(line);
}

// Null when the record, its data block or the registry is missing.
void* RegistryGetService(EffectCommunicator* own, int code) {
    if (!own || !own->hostData || !own->hostData->registry) return nullptr;
    return static_cast<CEffectRegistry*>(own->hostData->registry)->getService(code);
}

CBitMap* AllocBitmap(int width, int height, int bitsPerPixel, int pixelFormat) {
    // The bounds are 16-bit: sizes that do not fit them are refused.
    if (width < 0 || height < 0 || width > 0x7FFF || height > 0x7FFF) return nullptr;
    // Only whole bytes per pixel are accepted: 8, 16, 24 or 32.
    if (bitsPerPixel <= 0 || bitsPerPixel > 32 || bitsPerPixel % 8 != 0) return nullptr;
    CBitMap* bitmap = static_cast<CBitMap*>(std::calloc(1, sizeof(CBitMap)));
    if (!bitmap) return nullptr;
    int rowBytes = width * (bitsPerPixel / 8);
    int unpadded = rowBytes;
    // Rows are padded to a multiple of 16 bytes: width 5 at 24 bits gives 15, padded to 16, while
    // width 4 at 32 bits stays 16.
    if (rowBytes % 16 != 0) rowBytes += 16 - rowBytes % 16;
    size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
    // A zero width or height still gets one byte, so data is never null for a returned bitmap.
    bitmap->data = std::malloc(bytes ? bytes : 1);
    if (!bitmap->data) {
        std::free(bitmap);
        return nullptr;
    }
    bitmap->bitsPerPixel = bitsPerPixel;
    // Both sizes fit int16_t because of the 0x7FFF limit above.
    bitmap->bounds = CRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    bitmap->rowBytes = rowBytes;
    bitmap->ownsData = 1;
    // A pixelFormat of 0 asks for a default that depends on bitsPerPixel.
    bitmap->pixelFormat = pixelFormat != 0 ? pixelFormat : (bitsPerPixel == 32 ? 3 : 0);
    // Only the padding bytes of each row are cleared here.
    if (height > 0 && rowBytes != unpadded) {
        uint8_t* row = static_cast<uint8_t*>(bitmap->data);
        for (int y = 0; y < height; ++y, row += rowBytes) std::memset(row + unpadded, 0, rowBytes - unpadded);
    }
    return bitmap;
}

// The pixels are freed only when the bitmap owns them; the record itself is always freed.
void ReleaseBitmap(CBitMap* bitmap) {
    if (!bitmap) return;
    if (bitmap->ownsData) std::free(bitmap->data);
    std::free(bitmap);
}

// Installing null sends later output back to stdout.
void SetApplicationLogCallback(ApplicationLogCallback callback) { gZandrelData.logCallback = callback; }

// Every record shares the one global block; the record must not be null, since it is cleared
// before anything else.
void EffectCommunicatorInit(EffectCommunicator* communicator) {
    std::memset(communicator, 0, sizeof *communicator);
    communicator->hostData = &gZandrelData;
    gZandrelData.getFunction = &GetZandrelFunction;
}
