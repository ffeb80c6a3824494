/*
 * Declares the motion-blur setup record, the function that fills a fresh one, and the effect that
 * owns the accumulation bitmap. The effect copies a given record and fills in its defaults before
 * use.
 */
#pragma once

#include <cstdint>

#include "RenderInterface.h"

struct motion_blur_effect_datas {
    int32_t setupVersion;
    uint8_t blurMode;
    uint8_t periodFromParameter;
    uint8_t spareFlag;
    int8_t setupRevision;
    int32_t blendPeriod;
    int32_t periodParameter;
    int32_t spareA;
    int32_t spareB;

    void SetDefaultValuesIfNeeded();
};

// Blends every new input into an accumulated picture, which is the output:
// moving content leaves a fading trail.
class MotionBlurEffect : public CRenderInterface {
public:
    MotionBlurEffect(CEffectBase* com, const motion_blur_effect_datas* datas);
    ~MotionBlurEffect() override;
    void Render() override;

    void FilterSweet555(CEffectBase*);
    void FilterStrong555(CEffectBase*);
    void FilterSweet565(CEffectBase*);
    void FilterStrong565(CEffectBase*);
    void FilterSweetRGB32_24(CEffectBase*);
    void FilterStrongRGB32_24(CEffectBase*);

    // Cleared only when construction succeeds. Render returns at once while it is set.
    int32_t initFailed = 1;
    int32_t firstFrame = 1;
    motion_blur_effect_datas setup{};
    int32_t frameCounter = 0;
    CBitMap* accumulation = nullptr;

private:
    template <typename Pixel, uint32_t PairMask, uint32_t SingleMask, bool Strong>
    void blend();
    int parameterPeriod() const;
};

void motionBlurRecord(motion_blur_effect_datas& record);
