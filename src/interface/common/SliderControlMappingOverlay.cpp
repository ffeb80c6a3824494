/*
 * Drives a slider from a mapped control, scaling incoming values onto the slider's range or
 * jumping it to an end on a press.
 */
#include "common/SliderControlMappingOverlay.h"

#include <QAbstractSlider>

namespace {
const float kFullValue = 254.0f;
}

SliderControlMappingOverlay::SliderControlMappingOverlay(ControlMappableComponent component, QAbstractSlider* slider)
    : ControlMappingOverlay(component, slider), slider(slider) {}

void SliderControlMappingOverlay::setControlValue(int value, bool) {
    // Proportional: with a slider maximum of 100, a value of 127 gives 100 × 127 / 254 = 50.
    float ratio = static_cast<float>(value) / kFullValue;
    slider->setValue(static_cast<int>(static_cast<float>(slider->maximum()) * ratio));
}

// A latched release leaves the slider at its maximum; an unlatched release returns it to 0.
void SliderControlMappingOverlay::triggerControl(bool pressed, bool latched) {
    if (pressed)
        slider->setValue(slider->maximum());
    else if (!latched)
        slider->setValue(0);
}
