#pragma once

#include "common/ControlMappingOverlay.h"

class QAbstractButton;

// The overlay of a push button: a mapped press clicks it, a mapped value
// clicks it when it crosses the middle of the range.
class ButtonControlMappingOverlay : public ControlMappingOverlay {
    Q_OBJECT
public:
    ButtonControlMappingOverlay(ControlMappableComponent component, QAbstractButton* button);

    void setControlValue(int value, bool latched) override;
    void triggerControl(bool pressed, bool latched) override;

private:
    QAbstractButton* button;
    int lastValue = 0;
};
