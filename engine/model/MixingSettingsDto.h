#pragma once

#include "model/MixingSettings.h"

// Mixing settings of a cue as they travel in a CueSettingsEvent.
class MixingSettingsDto : public MixingSettings {
public:
    MixingSettingsDto() = default;
    explicit MixingSettingsDto(const MixingSettings& settings) : MixingSettings(settings) {}
};
