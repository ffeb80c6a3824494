#pragma once

// Loads the blitter plug-in the way the program does, from a private folder
// holding a copy of its library, and builds test bitmaps.

#include <cstdint>
#include <string>
#include <vector>

#include "BlitterServices.h"

// The 'BLIT' table of the plug-in, loaded once per test process through the
// engine's registry.
BlitterServices& blitter();

// A private folder holding a fresh copy of the plug-in library under the
// given file name; removed at process exit.
std::string copyPluginToTempFolder(const char* fileName);

// One loaded copy of the library with its own globals, driven through its
// plugin_main with a small stand-in for the host.
class DirectPlugin {
public:
    DirectPlugin(const char* fileName, GetZandrelFunctionFunc hostFunction);
    ~DirectPlugin();
    DirectPlugin(const DirectPlugin&) = delete;
    DirectPlugin& operator=(const DirectPlugin&) = delete;

    int64_t send(ComCommand command);

    ZandrelData host{};
    EffectCommunicator com{};

private:
    void* handle = nullptr;
    PluginMainFunc entry = nullptr;
};

// A bitmap with its own pixel storage.
struct TestBitmap {
    std::vector<uint8_t> bytes;
    CBitMap bm{};

    TestBitmap(int width, int height, int bitsPerPixel, int pixelFormat, int rowBytes = 0);

    int width() const { return bm.bounds.right; }
    int height() const { return bm.bounds.bottom; }
    uint8_t* row(int y) { return bytes.data() + static_cast<size_t>(y) * bm.rowBytes; }
    const uint8_t* row(int y) const { return bytes.data() + static_cast<size_t>(y) * bm.rowBytes; }

    uint32_t get32(int x, int y) const;
    void set32(int x, int y, uint32_t v);
    uint16_t get16(int x, int y) const;
    void set16(int x, int y, uint16_t v);
    void fill32(uint32_t v);
    void fill16(uint16_t v);
    // Pseudo-random pixels from a seed; the same seed gives the same pixels.
    void randomize(uint32_t seed);
};

TestBitmap bitmap32(int width, int height, uint32_t fill);

CRect rect(int left, int top, int right, int bottom);
BlitParameters params(int mode, int transparency = 0);
// Blocks of a luma key (mode 33) and a chroma key (mode 49) at transparency 255.
BlitParameters lumaKey(int center, int width, int slope, int filter = 0);
BlitParameters chromaKey(int center, int width, int slope, int filter = 0);

// Channel helpers of 0xAARRGGBB pixels.
inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
inline int chanR(uint32_t p) { return (p >> 16) & 0xFF; }
inline int chanG(uint32_t p) { return (p >> 8) & 0xFF; }
inline int chanB(uint32_t p) { return p & 0xFF; }
std::string hex(uint32_t v);
