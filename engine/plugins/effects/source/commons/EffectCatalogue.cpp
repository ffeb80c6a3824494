// The factory's names, in the order they are compared, and the parameter
// record each name starts its effect with.

#include "EffectCatalogue.h"

#include <cstring>
#include <new>

#include "RenderInterface.h"
#include "ascii_art/ascii_art_main.h"
#include "color_control/ColorControlEffect.h"
#include "contrast/ContrastEffect.h"
#include "kaleido/Kaleido.h"
#include "motion_blur/MotionBlurEffect.h"
#include "old_movie/OldMovieEffect.h"
#include "rgb/rgb_color_effect.h"
#include "stroboscope/StroboscopeEffect.h"
#include "tintara/tintara.h"
#include "turnix_3D/Turnix3DRender.h"

namespace {

// Gains chooses between two records that differ in their second and sixth fields, and Invert fills
// the last field. The record lives only for this call, and the effect gets its address while it is
// built. Like every builder here, this returns null when the object cannot be allocated.
template <bool Gains, bool Invert>
CRenderInterface* colourControl(CEffectBase* context) {
    color_control_setup_datas record{0x900, Gains ? 1 : 0, 0, 1, 2, Gains ? 0 : 1, 0, 1, Invert};
    return new (std::nothrow) ColorControlEffect(context, &record);
}

CRenderInterface* stroboscope(CEffectBase* context) {
    const stroboscope_setup_datas record{0x900, 0, 1, 2};
    return new (std::nothrow) StroboscopeEffect(context, &record);
}

// Kaleidoscope is the class built and Shape the tile passed to it; FollowsParameters goes to
// kaleidoRecordFor to fill the record. The Lozenge entries pass SquareTile.
template <typename Kaleidoscope, TileShape Shape, bool FollowsParameters>
CRenderInterface* kaleidoscope(CEffectBase* context) {
    kaleido_effect_datas record;
    kaleidoRecordFor(record, FollowsParameters);
    return new (std::nothrow) Kaleidoscope(context, &record, Shape);
}

// The only builder that also runs initRender: a failure there deletes the half-made effect and
// returns null, as an allocation failure does.
template <int SetUp>
CRenderInterface* asciiArt(CEffectBase* context) {
    AsciiArt* effect = new (std::nothrow) AsciiArt(context);
    if (!effect) return nullptr;
    AsciiArt_effect_datas record;
    asciiArtRecordFor(record, SetUp);
    effect->LoadSetUp(&record);
    if (effect->initRender(context) != 0) {
        delete effect;
        return nullptr;
    }
    return effect;
}

template <bool Constant>
CRenderInterface* cube(CEffectBase* context) {
    turnix_effect_datas record;
    cubeRecordFor(record, Constant);
    return new (std::nothrow) CCube3D(context, &record);
}

template <bool Slow>
CRenderInterface* colourCycling(CEffectBase* context) {
    color_effect_datas record;
    colorCyclingRecordFor(record, Slow);
    return new (std::nothrow) ColorCycling(context, &record);
}

CRenderInterface* motionBlur(CEffectBase* context) {
    motion_blur_effect_datas record;
    motionBlurRecord(record);
    return new (std::nothrow) MotionBlurEffect(context, &record);
}

// The record is zeroed and SetDefaultValuesIfNeeded runs before the mode fields are set, so these
// values win over any default. Only mode 6 gets a fixed intensity of 75 instead of 100.
template <int Mode, bool Smooth>
CRenderInterface* tintara(CEffectBase* context) {
    tintara_effect_datas record;
    std::memset(&record, 0, sizeof record);
    record.SetDefaultValuesIfNeeded(context);
    record.filterMode = Mode;
    record.useParameter = 1;
    record.fixedIntensity = Mode == 6 ? 75 : 100;
    record.parameterIndex = 0;
    record.smoothOutput = Smooth ? 1 : 0;
    return new (std::nothrow) Tintara(context, &record);
}

template <bool Dirty>
CRenderInterface* oldMovie(CEffectBase* context) {
    old_movie_effect_datas record;
    oldMovieRecordFor(record, Dirty);
    return new (std::nothrow) OldMovieEffect(context, &record);
}

// With Slots, the low, high and mid values come from parameter slots 0, 1 and 2; without it they
// are fixed at 30, 100 and a mid of 64 percent.
template <bool Slots, bool Invert>
CRenderInterface* levels(CEffectBase* context) {
    contrast_setup_datas record{};
    record.setupVersion = 0x900;
    record.luminance = true;
    record.midFromPercent = true;
    record.lowSlot = 0, record.highSlot = 1, record.midSlot = 2;
    if (Slots) {
        record.lowFromSlot = record.highFromSlot = record.midFromSlot = true;
    } else {
        record.lowValue = 30, record.highValue = 100, record.midPercent = 64;
    }
    record.invert = Invert;
    return new (std::nothrow) ContrastEffect(context, &record);
}

// findEffectEntry returns the first exact match, so each name must differ from the others.
// readsElsewhere is set only for the kaleidoscopes, the two AsciiArt entries and the two cubes,
// because these effects cannot draw onto their own source.
constexpr EffectEntry kEntries[] = {
    {"RGBControl", false, &colourControl<true, false>},
    {"Brightness Contrast", false, &colourControl<false, false>},
    {"RGBControl Inverse", false, &colourControl<true, true>},
    {"Brightness Contrast Inverse", false, &colourControl<false, true>},
    {"Stroboscope", false, &stroboscope},
    {"Triangle Kaleido", true, &kaleidoscope<CTriangleKaleido, TriangleTile, true>},
    {"Cyclic Triangle Kaleido", true, &kaleidoscope<CTriangleKaleido, TriangleTile, false>},
    {"Square Kaleido", true, &kaleidoscope<CSquareKaleido, SquareTile, true>},
    {"Square Kaleido Cyclic", true, &kaleidoscope<CSquareKaleido, SquareTile, false>},
    {"Hexagon Kaleido", true, &kaleidoscope<CHexagonKaleido, HexagonTile, true>},
    {"Hexagon Kaleido Cyclic", true, &kaleidoscope<CHexagonKaleido, HexagonTile, false>},
    {"Lozenge Kaleido", true, &kaleidoscope<CLozengeKaleido, SquareTile, true>},
    {"Lozenge Kaleido Cyclic", true, &kaleidoscope<CLozengeKaleido, SquareTile, false>},
    {"AsciiArt1", true, &asciiArt<1>},
    {"AsciiArt2", true, &asciiArt<2>},
    {"Cube3D", true, &cube<false>},
    {"Cube3DConstant", true, &cube<true>},
    {"RGB Cycling Slow", false, &colourCycling<true>},
    {"RGB Cycling Fast", false, &colourCycling<false>},
    {"MotionBlur", false, &motionBlur},
    {"Solarize", false, &tintara<1, false>},
    {"Solarize Smooth", false, &tintara<1, true>},
    {"Inverse Solarize", false, &tintara<2, false>},
    {"Inverse Solarize Smooth", false, &tintara<2, true>},
    {"Posterize", false, &tintara<3, false>},
    {"Posterize Smooth", false, &tintara<3, true>},
    {"Saturate Quantize", false, &tintara<4, false>},
    {"Saturate Quantize Smooth", false, &tintara<4, true>},
    {"Posterize Hue", false, &tintara<5, false>},
    {"Posterize Hue Smooth", false, &tintara<5, true>},
    {"Vivra Special FX", false, &tintara<6, false>},
    {"Vivra Special FX Smooth", false, &tintara<6, true>},
    {"OldMovieClean", false, &oldMovie<false>},
    {"OldMovieDirty", false, &oldMovie<true>},
    {"Brightness Contrast XT", false, &levels<true, false>},
    {"CONTRAST_BRIGHTNESS old", false, &levels<false, false>},
    {"Contrast_Bright_Invert old", false, &levels<false, true>},
    {"Contrast Brightness XT Inverse", false, &levels<true, true>},
};

}  // namespace

// A linear scan with strcmp, so a match is case-sensitive and covers the whole string; a null name
// returns null without scanning.
const EffectEntry* findEffectEntry(const char* name) {
    if (!name) return nullptr;
    for (const EffectEntry& entry : kEntries)
        if (std::strcmp(name, entry.name) == 0) return &entry;
    return nullptr;
}
