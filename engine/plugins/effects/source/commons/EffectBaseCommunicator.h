#pragma once

#include <cstdint>

#include "bitmap.h"

// The effect context: one record shared by every effect object. The library
// writes the bitmaps at a start and the time, the input and the parameter
// slots before each render; the effects read it.
struct CEffectBase {
    CBitMap* source;
    CBitMap* destination;
    int64_t time;
    const char* appStartupPath;
    int16_t parameters[16];

    // Slot numbers outside 0..15 (negative ones too) read as 0.
    int16_t parameter(int slot) const { return static_cast<unsigned>(slot) < 16u ? parameters[slot] : 0; }

    // A new bitmap owned by the caller: with a rectangle, of its size at the
    // given depth (32 unless asked otherwise); without one, of the
    // destination's size and depth. Null when it cannot be made.
    CBitMap* comAllocBitmap(const CRect* rectangle, int bitsPerPixel = 32);
    void comReleaseBitmap(CBitMap* bitmap);
    // The path of resource file `number` of four-character `code`; 0 or -1.
    int comFillPath(int code, int number, char* buffer, int size);
    // The whole file in a new buffer (released with comDisposeResourceData),
    // `size` its length; null with size 0 when it cannot be read whole.
    void* comGetPlugInResourceData(int code, int number, int& size);
    void comDisposeResourceData(void* buffer);
};

// Resource files are small; anything larger is not one of ours.
constexpr long kResourceSizeCap = 1L << 20;
