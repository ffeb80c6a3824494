#pragma once

#include <cstdint>

#include "RenderInterface.h"
#include "fast_random.h"

struct ZandrelEffectColorSpec {
    int16_t value;
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

struct old_movie_effect_datas {
    int32_t setupVersion;
    uint8_t limitRate;
    int32_t updatesPerSecond;
    uint8_t scratches;
    uint8_t jitter;
    uint8_t blackAndWhite;
    uint8_t flicker;
    uint8_t grain;
    ZandrelEffectColorSpec lightColor;
    ZandrelEffectColorSpec darkColor;
};

// Luminance to a colour between a dark and a light one, with copy zones at
// both ends so that an overshooting luminance saturates through the index
// mask alone.
class GreyTable {
public:
    GreyTable() = default;
    ~GreyTable();
    GreyTable(const GreyTable&) = delete;
    GreyTable& operator=(const GreyTable&) = delete;
    int InitTable(ZandrelEffectColorSpec dark, ZandrelEffectColorSpec light, int bitsPerPixel, int format);

    void* table = nullptr;
};

// A tinted black-and-white film frame renewed at a film-like rate, with
// flicker, grain and, in the dirty variant, dust, lines and blotches.
class OldMovieEffect : public CRenderInterface {
public:
    OldMovieEffect(CEffectBase* com, const old_movie_effect_datas* datas);
    void Render() override;
    int ShouldUpdate();
    void MakeBWImage(CEffectBase*);
    void MakeBW8(CEffectBase*);
    void MakeBW16_555(CEffectBase*);
    void MakeBW16_565(CEffectBase*);
    void MakeBW32(CEffectBase*);
    void AddScratches(CEffectBase*);
    void AddScratches16_555(CEffectBase*);
    void AddScratches16_565(CEffectBase*);
    void AddScratches32(CEffectBase*);
    CRect CalcBlitRect(CEffectBase*);

    int32_t initFailed = 1;
    int32_t colorDepth = 0;
    int32_t tableFormat = 0;
    old_movie_effect_datas setup{};
    int64_t lastUpdateTime = 0;
    // The first render always draws, so a picture shows from the start.
    bool renewed = false;
    GreyTable greyTable;
    FastRandom grainRandom;

private:
    template <typename Pixel, int Shift, int GrainBits, int Mask, bool Is565>
    void makeGrey();
    template <typename Pixel>
    void addDust();
};

void oldMovieRecordFor(old_movie_effect_datas& record, bool dirty);
