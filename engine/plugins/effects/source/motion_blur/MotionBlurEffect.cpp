/*
 * Keeps an accumulation bitmap of the source's size. Each frame it folds the new source into that
 * bitmap and copies the bitmap to the destination, so moving content trails. Mode 0 averages old
 * and new equally, mode 1 keeps three quarters of the old, and mode 2 mixes the source in through
 * the mixer library once per period of frames. initFailed clears only when the constructor passes
 * every check, and the first Render seeds the accumulation with the source.
 */
#include "MotionBlurEffect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Pixels.h"
#include "mixerlib.h"

namespace {

constexpr int32_t kSetupVersion = 2302;

// The two outer channels of a pixel are weighted and summed in one masked
// operation, the middle one in another.
template <typename Pixel, uint32_t PairMask, uint32_t SingleMask, bool Strong>
FX_PIXEL_LOOP void blendRow(const Pixel* in, Pixel* acc, int width) {
    // Masking keeps neighbouring channels apart while summing: for 565, 0xF81F holds red and blue
    // and 0x07E0 holds green, and carries past a field are shifted or masked away. In strong mode,
    // old red 20 and new red 4 give (60 + 4) >> 2 = 16; otherwise they give (20 + 4) >> 1 = 12.
    for (int x = 0; x < width; ++x) {
        const uint32_t a = acc[x], s = in[x];
        uint32_t pair, single;
        if (Strong) {
            pair = ((3 * (a & PairMask) + (s & PairMask)) >> 2) & PairMask;
            single = ((3 * (a & SingleMask) + (s & SingleMask)) >> 2) & SingleMask;
        } else {
            pair = (((a & PairMask) + (s & PairMask)) >> 1) & PairMask;
            single = (((a & SingleMask) + (s & SingleMask)) >> 1) & SingleMask;
        }
        // The top byte of a 32-bit pixel is in neither mask, so it comes out zero.
        acc[x] = static_cast<Pixel>(pair | single);
    }
}

}  // namespace

void motion_blur_effect_datas::SetDefaultValuesIfNeeded() {
    // An old record gets the period defaults first and then the version stamp below.
    if (setupRevision <= 1) {
        periodFromParameter = 0;
        spareFlag = 0;
        blendPeriod = 1;
        periodParameter = 7;
        spareA = 25;
        spareB = 8;
    }
    // Besides the version, a mismatch resets only blurMode and the revision.
    if (setupVersion != kSetupVersion) {
        setupVersion = kSetupVersion;
        blurMode = 1;
        setupRevision = 2;
    }
}

void motionBlurRecord(motion_blur_effect_datas& record) {
    // Zeroing leaves periodFromParameter, periodParameter and spareFlag at 0.
    std::memset(&record, 0, sizeof record);
    record.setupVersion = kSetupVersion;
    record.blurMode = 1;
    record.setupRevision = 2;
    record.blendPeriod = 1;
    record.spareA = 25;
}

MotionBlurEffect::MotionBlurEffect(CEffectBase* context, const motion_blur_effect_datas* datas)
    : CRenderInterface(context) {
    if (!CRenderInterface::IsOK()) {
        std::puts("Motion Blur Render interface failled!");
        return;
    }
    const int bits = dstBitMap->bitsPerPixel;
    // Only 16-bit and 32-bit destinations are accepted. initFailed stays 1 on every early return.
    if (bits != 16 && bits != 32) {
        std::puts("Motion Blur bad colors!");
        return;
    }
    if (datas) setup = *datas;
    setup.SetDefaultValuesIfNeeded();
    // The accumulation has the source's size and the destination's depth, so
    // the 16-bit blends read and write what it holds.
    accumulation = com->comAllocBitmap(&srcBitMap->bounds, bits);
    if (!accumulation) {
        std::puts("Motion Blur offscreen failled!");
        return;
    }
    frameCounter = 0;
    initFailed = 0;
}

MotionBlurEffect::~MotionBlurEffect() {
    if (com) com->comReleaseBitmap(accumulation);
    accumulation = nullptr;
}

// Turns one of 16 parameters into a frame count; an index outside 0 to 15, negative ones included,
// gives 0. The two pieces meet: 126 gives 63 / 15 = 4, 128 gives 64 - 60 = 4, and 255 gives 67.
int MotionBlurEffect::parameterPeriod() const {
    const int i = setup.periodParameter;
    if (static_cast<unsigned>(i) > 15u) return 0;
    const int v = com->parameters[i] >> 1;
    return v > 63 ? v - 60 : v / 15;
}

void MotionBlurEffect::Render() {
    if (initFailed) return;
    if (firstFrame) {
        copyBlit(srcBitMap, accumulation, 1);
        firstFrame = 0;
    }
    const int format = dstBitMap->pixelFormat;
    switch (setup.blurMode) {
    case 0:
        if (format == 3) FilterSweetRGB32_24(com);
        else if (format == 2) FilterSweet565(com);
        else if (format == 1) FilterSweet555(com);
        break;
    case 1:
        if (format == 3) FilterStrongRGB32_24(com);
        else if (format == 2) FilterStrong565(com);
        else if (format == 1) FilterStrong555(com);
        break;
    case 2: {
        const int period = setup.periodFromParameter == 1 ? parameterPeriod() : setup.blendPeriod;
        // A blend happens once the counter has reached the period, so period 1 blends every second
        // frame and period 0 blends every frame.
        if (frameCounter < period) {
            ++frameCounter;
        } else {
            BlitParameters parameters{};
            parameters.mode = 5;
            parameters.transparency = 128;
            Mixer_BlitExtended(srcBitMap, accumulation, &srcBitMap->bounds, &accumulation->bounds, 5, &parameters);
            frameCounter = 0;
        }
        break;
    }
    default: break;
    }
    // Every mode ends with the accumulation as the output.
    copyBlit(accumulation, dstBitMap, 1);
}

template <typename Pixel, uint32_t PairMask, uint32_t SingleMask, bool Strong>
void MotionBlurEffect::blend() {
    // The blend reads the pixels the accumulation holds: its depth must match.
    if (accumulation->bitsPerPixel != static_cast<int>(8 * sizeof(Pixel)) || srcBitMap->bitsPerPixel != accumulation->bitsPerPixel)
        return;
    // Only the overlap of the source and the accumulation is blended.
    const int height = std::min(bitmapHeight(*srcBitMap), bitmapHeight(*accumulation));
    const int width = std::min(bitmapWidth(*srcBitMap), bitmapWidth(*accumulation));
    for (int y = 0; y < height; ++y)
        blendRow<Pixel, PairMask, SingleMask, Strong>(reinterpret_cast<const Pixel*>(rowOf(srcBitMap, y)),
                                                      reinterpret_cast<Pixel*>(rowOf(accumulation, y)), width);
}

// Render sends format 1 here, format 2 to the 565 masks and format 3 to the 32-bit masks.
void MotionBlurEffect::FilterSweet555(CEffectBase*) { blend<uint16_t, 0x7C1F, 0x03E0, false>(); }
void MotionBlurEffect::FilterStrong555(CEffectBase*) { blend<uint16_t, 0x7C1F, 0x03E0, true>(); }
void MotionBlurEffect::FilterSweet565(CEffectBase*) { blend<uint16_t, 0xF81F, 0x07E0, false>(); }
void MotionBlurEffect::FilterStrong565(CEffectBase*) { blend<uint16_t, 0xF81F, 0x07E0, true>(); }
void MotionBlurEffect::FilterSweetRGB32_24(CEffectBase*) { blend<uint32_t, 0xFF00FF, 0xFF00, false>(); }
void MotionBlurEffect::FilterStrongRGB32_24(CEffectBase*) { blend<uint32_t, 0xFF00FF, 0xFF00, true>(); }
