#pragma once

#include <cstdint>

#include "RenderInterface.h"

struct color_control_setup_datas {
    int32_t setupVersion;
    int32_t gainEnabled;
    int32_t redSlot;
    int32_t greenSlot;
    int32_t blueSlot;
    int32_t contrastEnabled;
    int32_t brightnessSlot;
    int32_t contrastSlot;
    bool invert;
};

// Gains per colour channel, or a brightness and contrast curve on every
// channel, either optionally inverted. 32-bit pictures only.
class ColorControlEffect : public CRenderInterface {
public:
    ColorControlEffect(CEffectBase* com, const color_control_setup_datas* setup);
    bool IsOK() override { return ok && srcBitMap && ready; }
    void Render() override;

    bool ready = false;
    color_control_setup_datas setup{};
};
