#pragma once

#include <cstdint>

#include "RenderInterface.h"

struct stroboscope_setup_datas {
    int32_t setupVersion;
    int32_t speedSlot;
    int32_t hueSlot;
    int32_t softnessSlot;
};

// Once per cycle (1, 1/2, 1/3 or 1/4 second) the picture fades towards a flat
// flash colour and snaps back. 32-bit pictures only.
class StroboscopeEffect : public CRenderInterface {
public:
    StroboscopeEffect(CEffectBase* com, const stroboscope_setup_datas* setup);
    bool IsOK() override { return ok && srcBitMap && ready; }
    void Render() override;

    bool ready = false;
    stroboscope_setup_datas setup{};
};

// The flash colour of a hue value: white for 0, else the fully saturated hue.
void stroboscopeColor(int hue, int& red, int& green, int& blue);
