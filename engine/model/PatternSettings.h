/*
 * Declares what a pattern script draws and which features it supports, extending Utf8Text. The
 * support flags and the colour count say what the script accepts, while rotation, shape and the
 * colour list hold the chosen values. Copy and assignment are member-wise, which
 * PatternSettingsDto relies on when it is built from a settings object.
 */
#pragma once

#include <vector>

#include "model/Utf8Text.h"

// What a pattern script draws: its text, rotation, shape and colours, and which
// of those the script supports.
class PatternSettings : public Utf8Text {
public:
    PatternSettings();
    PatternSettings(const PatternSettings& other) = default;
    PatternSettings& operator=(const PatternSettings& other) = default;
    ~PatternSettings() override = default;

    bool isTextSupported() const { return textSupported; }
    void setTextSupported(bool flag) { textSupported = flag; }
    bool isRotationSupported() const { return rotationSupported; }
    void setRotationSupported(bool flag) { rotationSupported = flag; }
    bool isShapeSupported() const { return shapeSupported; }
    void setShapeSupported(bool flag) { shapeSupported = flag; }
    int getColorsNumberSupported() const { return colorsNumberSupported; }
    // This is only a count: setColors does not trim the list to it, so the list may hold more
    // colours.
    void setColorsNumberSupported(int count) { colorsNumberSupported = count; }
    int getRotation() const { return rotation; }
    // The rotation is stored as given, with no range check.
    void setRotation(int value) { rotation = value; }
    int getShape() const { return shape; }
    void setShape(int value) { shape = value; }
    // ARGB, 8 bits each, alpha highest.
    std::vector<int>& getColors() { return colors; }
    const std::vector<int>& getColors() const { return colors; }
    // Replaces the whole list, and any size is accepted.
    void setColors(const std::vector<int>& newColors) { colors = newColors; }

private:
    bool textSupported;
    bool rotationSupported;
    bool shapeSupported;
    int colorsNumberSupported;
    int rotation;
    int shape;
    std::vector<int> colors;
};
