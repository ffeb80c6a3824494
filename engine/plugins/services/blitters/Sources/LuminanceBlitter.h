#ifndef RASTRIX_LUMINANCEBLITTER_H
#define RASTRIX_LUMINANCEBLITTER_H

// Luma and chroma keying: per pixel, the colour bits index a table that gives
// the key index (luma, or hue x 128 + saturation), and the key index indexes
// the key curve, which gives the mask value (0 keeps the destination, 255
// takes the source).
//
// The colour tables are built once and only read afterwards. The key curve and
// the transparency of the last TRANS blit belong to the calling thread: the
// host's mixer and the effects plug-in blit from different threads under
// different locks, so a curve shared between them would be rebuilt under the
// other's loop.

#include <cstdint>

#include "BlitterServices.h"

constexpr int kKeyCurveSize = 32768;
constexpr int kKeyTable15Size = 32768;
constexpr int kKeyTable21Size = 2097152;

// The key state of one thread.
struct KeyState {
    int32_t transparency;
    // Inputs of the last build of each kind; valid once that kind was built.
    bool chromaValid;
    int64_t chromaCenter;
    int64_t chromaHalfWidth;
    int64_t chromaSlope;
    int64_t chromaFilterType;
    bool lumaValid;
    int64_t lumaCenter;
    int64_t lumaHalfWidth;
    int64_t lumaSlope;
    int64_t lumaFilterType;
    float curveFactor;
    int32_t curveKind;   // 0 luma, the chroma argument for chroma
    bool chromaTables;   // the tables in use: hue/saturation, else luma
    uint8_t curve[kKeyCurveSize];
};

// The calling thread's key state (zeroed until its first build: every key
// value 0, so an unbuilt curve keeps the destination).
KeyState& currentKeyState();

class LuminanceBlitter {
public:
    LuminanceBlitter();

    // Builds the calling thread's key curve from the block, unless the last
    // build of the same kind had the same inputs, and selects its tables.
    void initLuminanceBlitter(int chroma, const BlitParameters* params);
    void initTransparence(const BlitParameters* params);

    const uint16_t* index15(const KeyState& k) const { return k.chromaTables ? hsv15 : luma15; }
    const uint16_t* index21(const KeyState& k) const { return k.chromaTables ? hsv21 : luma21; }

    uint16_t luma15[kKeyTable15Size];
    uint16_t hsv15[kKeyTable15Size];
    uint16_t luma21[kKeyTable21Size];
    uint16_t hsv21[kKeyTable21Size];
};

// 'BLIT' table entries.
void InitLuminanceBlitter(int chroma, BlitParameters* params);
uint32_t computeAndBlendPixels888(uint32_t src, uint32_t dst);

#endif
