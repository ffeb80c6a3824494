#pragma once

#include "common/ControlMappingOverlay.h"

class QAbstractSlider;

// The overlay of a slider: a mapped value moves it in proportion, a press moves
// it to the end.
class SliderControlMappingOverlay : public ControlMappingOverlay {
    Q_OBJECT
public:
    SliderControlMappingOverlay(ControlMappableComponent component, QAbstractSlider* slider);

    void setControlValue(int value, bool latched) override;
    void triggerControl(bool pressed, bool latched) override;

private:
    QAbstractSlider* slider;
};
