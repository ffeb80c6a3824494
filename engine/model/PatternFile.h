/*
 * Declares the pattern visual, a VisualPositionElement that holds its PatternSettings by value.
 * The defaulted copy constructor copies those settings, so a clone has its own settings object.
 */
#pragma once

#include "model/PatternSettings.h"
#include "model/VisualPositionElement.h"

// A pattern script placed on a layer.
class PatternFile : public VisualPositionElement {
public:
    explicit PatternFile(const std::string& scriptName);
    PatternFile(const PatternFile& other) = default;
    ~PatternFile() override = default;

    void acceptVisit(VisualVisitor* visitor) override;
    VisualPositionElement* clone() const override;

    PatternSettings& getPatternSettings() { return patternSettings; }
    const PatternSettings& getPatternSettings() const { return patternSettings; }

private:
    PatternSettings patternSettings;
};
