#pragma once

#include <string>
#include <vector>

#include "model/OptionsItem.h"
#include "model/VisualSettings.h"

// Visual settings of a cue as the settings panel shows them: the settings plus
// the zone's name, the zones to choose from and whether the cue may fill its layer.
class VisualSettingsDto : public VisualSettings {
public:
    VisualSettingsDto();
    explicit VisualSettingsDto(const VisualSettings& settings);

    void setZoneName(const std::string& name) { zoneName = name; }
    std::string getZoneName() const { return zoneName; }
    std::vector<OptionsItem>& getZones() { return zones; }
    const std::vector<OptionsItem>& getZones() const { return zones; }
    void setCanFillLayer(bool flag) { canFillLayer = flag; }
    bool isCanFillLayer() const { return canFillLayer; }

private:
    std::string zoneName;
    std::vector<OptionsItem> zones;
    bool canFillLayer;
};
