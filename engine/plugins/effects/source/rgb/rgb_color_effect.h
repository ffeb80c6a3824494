#pragma once

#include <cstdint>

#include "RenderInterface.h"

struct color_effect_datas {
    uint8_t header[8];
    float periodRed, periodGreen, periodBlue;
    int32_t cycleRed, cycleGreen, cycleBlue;
    uint16_t parameterRed, parameterGreen, parameterBlue;
    uint8_t flags;
    uint8_t spare;
};

// Moves the three colour channels through their range with time, each on
// its own period and offset by a parameter: shift with wrap-around, gain, or
// fold.
class ColorCycling : public CRenderInterface {
public:
    ColorCycling(CEffectBase* com, const color_effect_datas* datas);
    bool IsOK() override { return ready; }
    void Render() override;
    virtual void RenderPhase0();
    virtual void RenderPhase2(int unused);

    static bool IsSetup(const color_effect_datas* datas);
    int ColorFactor(int parameter, int period, long elapsed) const;
    void render888(int unused);
    void render555(int unused);
    void render565(int) {}

    int32_t periodRed = 1000, periodGreen = 2000, periodBlue = 4000;
    int64_t xStep = 0, yStep = 0;
    int32_t parameterRed = -1, parameterGreen = -1, parameterBlue = -1;
    int32_t mode = 1;
    int32_t factorRed = 0, factorGreen = 0, factorBlue = 0;
    bool ready = false;

    // mul_table_[f][v] = min((f v) >> 5, 31): a five-bit value times f/32.
    static int16_t mul_table_[128][32];
};

// The record of "RGB Cycling Slow" (fold) or "RGB Cycling Fast" (shift).
void colorCyclingRecordFor(color_effect_datas& record, bool slow);
