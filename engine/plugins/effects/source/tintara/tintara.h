#pragma once

#include <cstdint>

#include "PluginExport.h"
#include "RenderInterface.h"
#include "tintara_effect_datas.h"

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
    ~Tintara() override;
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
    // The hue modes' two table reads folded into one per frame; made on
    // their first render.
    uint32_t* foldedTable = nullptr;

private:
    template <int RedSource>
    int channelFilter();
    // The strength from the parameter slot (shifted to 0..127) or the
    // record; false when the slot number is out of range.
    bool parameterStrength(int& value) const;
    // Every pixel's channels through the tone table of the picture's depth.
    void mapThroughToneTable();
};

// Starts the colour filter with a record of the caller's: the channel filter
// is reached only this way, since no effect name selects it.
PRISMATICA_EXPORT void* Lib_StartTintaraEffect(const tintara_effect_datas* record, CBitMap* source,
                                               CBitMap* destination);
