#pragma once

#include <cstdint>

#include "RenderInterface.h"

// The parameter record of the Tintara colour filter.
struct tintara_effect_datas {
    uint8_t header[8];
    uint8_t defaultsSet;
    uint8_t channelFilter;
    int8_t filterMode;
    uint8_t useParameter;
    int8_t fixedIntensity;
    uint8_t parameterIndex;
    int8_t channelSource[3];
    int8_t quantizeBits[3];
    int32_t channelIntensity[3];
    uint8_t invertChannel[3];
    uint8_t smoothOutput;

    // Gives a record that never had them every default; always true.
    bool SetDefaultValuesIfNeeded(CEffectBase* context);
};

// The channel-filter entry points: a family per red source (the digit), and
// letters telling which channel tables are quantised. All eight members of a
// family do the same work.
#define TINTARA_KERNEL_FAMILY(X, n) \
    X(TTT, n) X(TTF, n) X(TFT, n) X(TFF, n) X(FTT, n) X(FTF, n) X(FFT, n) X(FFF, n)
#define TINTARA_KERNELS(X) TINTARA_KERNEL_FAMILY(X, 1) TINTARA_KERNEL_FAMILY(X, 2) \
    TINTARA_KERNEL_FAMILY(X, 3) TINTARA_KERNEL_FAMILY(X, 4)

// Solarize, posterize, quantise and hue effects through tone tables, or a
// per-channel filter for a record that selects it; optionally smoothed.
class Tintara : public CRenderInterface {
public:
    Tintara(CEffectBase* com, const tintara_effect_datas* datas);
    void Render() override;

    int Solarize();
    int Posterize();
    int HSVEffects();

#define TINTARA_DECLARE(letters, n) int Filter##letters##n();
    TINTARA_KERNELS(TINTARA_DECLARE)
#undef TINTARA_DECLARE

    int32_t setupFailed = 0;
    int32_t bitDepth = 0;
    tintara_effect_datas filterDatas{};
    const uint32_t* hsvTable = nullptr;
    uint8_t channelTables[256][3];
    uint8_t toneTable32[256];
    uint8_t toneTable16[32];

private:
    template <int RedSource>
    int channelFilter();
    // The strength from the parameter slot (shifted to 0..127) or the
    // record; false when the slot number is out of range.
    bool parameterStrength(int& value) const;
    // Every pixel's channels through the tone table of the picture's depth.
    void mapThroughToneTable();
};
