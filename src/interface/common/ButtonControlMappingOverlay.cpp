#include "common/ButtonControlMappingOverlay.h"

#include <QAbstractButton>

namespace {
// 128 counts as high for a rise and as low for a fall.
const int kRiseAt = 128;
const int kLowUntil = 127;
const int kFallAt = 128;
const int kHighFrom = 129;
}  // namespace

ButtonControlMappingOverlay::ButtonControlMappingOverlay(ControlMappableComponent component, QAbstractButton* button)
    : ControlMappingOverlay(component, button), button(button) {}

void ButtonControlMappingOverlay::triggerControl(bool pressed, bool latched) {
    // Without latching a checkable button stays checked while the key is held.
    if (pressed || !latched) button->click();
}

void ButtonControlMappingOverlay::setControlValue(int value, bool) {
    if (value >= kRiseAt && lastValue <= kLowUntil) {
        if (!(button->isCheckable() && button->isChecked())) button->click();
    } else if (value <= kFallAt && lastValue >= kHighFrom) {
        if (button->isCheckable() && button->isChecked()) button->click();
    }
    lastValue = value;
}
