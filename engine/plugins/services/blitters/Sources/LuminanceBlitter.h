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

// What a key curve is built from: equal inputs build equal curves.
struct KeyCurveInputs {
    int32_t chroma;  // 0 luma, 1 chroma
    int64_t center;
    int64_t halfWidth;
    int64_t slope;
    int64_t filterType;
    float factor;

    bool operator==(const KeyCurveInputs& o) const {
        return chroma == o.chroma && center == o.center && halfWidth == o.halfWidth && slope == o.slope &&
               filterType == o.filterType && factor == o.factor;
    }
};

// The key state of one thread.
struct KeyState {
    int32_t transparency;
    bool curveValid;            // a curve was built; curveInputs holds its inputs
    KeyCurveInputs curveInputs;  // its kind also selects the tables: hue/saturation, else luma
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

    const uint16_t* index15(const KeyState& k) const { return k.curveInputs.chroma ? hsv15 : luma15; }
    const uint16_t* index21(const KeyState& k) const { return k.curveInputs.chroma ? hsv21 : luma21; }

    // The key value of every 21-bit colour (the curve read through the colour
    // table) in the order of Format888::blockedKeyIndex, one lookup per pixel
    // instead of two. A table costs about
    // as much to build as one full-frame keyed blit, so it is built for the
    // calling thread once it blits twice with the same curve (a key being
    // turned live keeps the two lookups), and kept for the four curves it
    // used last. Null until then, or when the memory is not there.
    const uint8_t* directKey21(const KeyState& k) const;

    uint16_t luma15[kKeyTable15Size];
    uint16_t hsv15[kKeyTable15Size];
    uint16_t luma21[kKeyTable21Size];
    uint16_t hsv21[kKeyTable21Size];
};

// Frees the calling thread's direct tables (a thread's go with it when it ends).
void releaseDirectKeys();

// 'BLIT' table entries.
void InitLuminanceBlitter(int chroma, BlitParameters* params);
uint32_t computeAndBlendPixels888(uint32_t src, uint32_t dst);

#endif
