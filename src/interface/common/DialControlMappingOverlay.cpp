/*
 * Drives a dial from mapped control input, scaling values to the dial's range and clamping every
 * setting.
 */
#include "common/DialControlMappingOverlay.h"

#include <algorithm>

#include "common/QCustomDial.h"

namespace {
const float kFullValue = 254.0f;
}

DialControlMappingOverlay::DialControlMappingOverlay(ControlMappableComponent component, QCustomDial* dial)
    : ControlMappingOverlay(component, dial), dial(dial) {}

void DialControlMappingOverlay::setDial(float value) {
    dial->setValue(std::clamp(value, dial->minimum(), dial->maximum()));
}

void DialControlMappingOverlay::setControlValue(int value, bool) {
    // A value of 127 gives half the dial's maximum; anything above 254 is held at the maximum by
    // setDial.
    float ratio = static_cast<float>(value) / kFullValue;
    setDial(dial->maximum() * ratio);
}

void DialControlMappingOverlay::triggerControl(bool pressed, bool latched) {
    if (pressed)
        setDial(dial->maximum());
    else if (!latched)
        setDial(0.0f);
}
