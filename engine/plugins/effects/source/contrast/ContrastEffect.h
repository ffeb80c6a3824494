#pragma once

#include <cstdint>

#include "RenderInterface.h"

struct contrast_setup_datas {
    int32_t setupVersion;
    int32_t lowValue;
    int32_t lowSlot;
    int32_t highValue;
    int32_t highSlot;
    int32_t midPercent;
    int32_t midSlot;
    bool perChannel;
    bool luminance;
    bool midFromPercent;
    bool midFromSlot;
    bool lowFromSlot;
    bool highFromSlot;
    bool invert;
};

// Levels: maps the brightness of every pixel through a curve through a black,
// a mid and a white point, optionally inverted. The curve becomes lookup
// tables only when its points change.
class ContrastEffect : public CRenderInterface {
public:
    ContrastEffect(CEffectBase* com, const contrast_setup_datas* setup);
    ~ContrastEffect() override;
    bool IsOK() override { return ok && srcBitMap && ready; }
    void Render() override;
    void ComputeTables();
    static int GetUniversalController(CEffectBase* com, int type, int slot);

    int32_t keepTables = 0;
    bool ready = false;
    contrast_setup_datas setup{};
    uint16_t* pixelTable = nullptr;
    int32_t* lumaDeltaTable = nullptr;
    uint8_t* channelTable = nullptr;
    int32_t currentLow = -1, currentMid = -1, currentHigh = -1;
};
