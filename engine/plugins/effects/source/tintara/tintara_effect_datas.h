/*
 * Lays out the 36-byte Tintara record and gives it defaults once, with defaultsSet marking a
 * record that has them. The defaults pick the first filter mode and take intensity from slot 7.
 * Each channel reads its own colour at full intensity, with nothing quantised, inverted or
 * smoothed.
 */
#pragma once

#include <cstdint>

struct CEffectBase;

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
    bool SetDefaultValuesIfNeeded(CEffectBase*) {
        // Only exactly 1 counts as set; any other value resets every field.
        if (defaultsSet == 1) return true;
        defaultsSet = 1;
        channelFilter = 0;
        filterMode = 1;
        useParameter = 1;
        fixedIntensity = 100;
        parameterIndex = 7;
        for (int c = 0; c < 3; ++c) {
            channelSource[c] = static_cast<int8_t>(c + 1);
            quantizeBits[c] = 0;
            channelIntensity[c] = 100;
            invertChannel[c] = 0;
        }
        smoothOutput = 0;
        return true;
    }
};

static_assert(sizeof(tintara_effect_datas) == 36, "tintara_effect_datas is 36 bytes");
