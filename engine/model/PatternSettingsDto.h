#pragma once

#include <string>
#include <vector>

#include "model/PatternSettings.h"
#include "model/ShapeItem.h"

// Pattern settings of a cue with the shapes and fonts the panel offers. The
// shape pictures belong to whoever filled the list, not to this object.
class PatternSettingsDto : public PatternSettings {
public:
    PatternSettingsDto() = default;
    explicit PatternSettingsDto(const PatternSettings& settings) : PatternSettings(settings) {}

    void setShapes(const std::vector<ShapeItem>& list) { shapes = list; }
    const std::vector<ShapeItem>& getShapes() const { return shapes; }
    void setFonts(const std::vector<std::string>& list) { fonts = list; }
    const std::vector<std::string>& getFonts() const { return fonts; }
    std::vector<int> getColors() const { return PatternSettings::getColors(); }

private:
    std::vector<ShapeItem> shapes;
    std::vector<std::string> fonts;
};
