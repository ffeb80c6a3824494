#pragma once

#include <map>

#include "model/EffectSettings.h"
#include "core/Event.h"
#include "model/MixingSettingsDto.h"
#include "model/PatternSettingsDto.h"
#include "model/SizeI.h"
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

    // Cue id -> (start cell, duration) of the cues that a full-layer setting
    // stretched over their sequence, as they were before: told back by the
    // receiver while the event is delivered, so that an undo can give them to
    // the settings it restores, which put the cues back there.
    std::map<long long, SizeI>& getPlacesBeforeFill() { return placesBeforeFill; }
    const std::map<long long, SizeI>& getPlacesToRestore() const { return placesToRestore; }
    void setPlacesToRestore(const std::map<long long, SizeI>& places) { placesToRestore = places; }

private:
    long long elementId;
    VisualSettingsDto visualSettings;
    PatternSettingsDto patternSettings;
    MixingSettingsDto mixingSettings;
    EffectSettings effectSettings;
    std::map<long long, SizeI> placesBeforeFill;
    std::map<long long, SizeI> placesToRestore;
};
