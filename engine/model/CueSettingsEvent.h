#pragma once

#include "model/EffectSettings.h"
#include "core/Event.h"
#include "model/MixingSettingsDto.h"
#include "model/PatternSettingsDto.h"
#include "model/VisualSettingsDto.h"

// Every setting of one cue. Posters of a single change copy in only that part;
// receivers read only the part their signal names.
class CueSettingsEvent : public Event {
public:
    CueSettingsEvent(Signal signal, long long elementId) : Event(signal), elementId(elementId) {}

    long long getElementId() const { return elementId; }

    VisualSettingsDto& getVisualSettings() { return visualSettings; }
    PatternSettingsDto& getPatternSettings() { return patternSettings; }
    MixingSettingsDto& getMixingSettings() { return mixingSettings; }
    EffectSettings& getEffectSettings() { return effectSettings; }

    void setVisualSettings(const VisualSettingsDto& settings) { visualSettings = settings; }
    void setPatternSettings(const PatternSettingsDto& settings) { patternSettings = settings; }
    void setMixingSettings(const MixingSettingsDto& settings) { mixingSettings = settings; }
    void setEffectSettings(const EffectSettings& settings) { effectSettings = settings; }

private:
    long long elementId;
    VisualSettingsDto visualSettings;
    PatternSettingsDto patternSettings;
    MixingSettingsDto mixingSettings;
    EffectSettings effectSettings;
};
