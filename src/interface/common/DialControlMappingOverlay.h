#pragma once

#include "common/ControlMappingOverlay.h"

class QCustomDial;

// The overlay of a dial: a mapped value turns it in proportion, a press turns
// it fully up.
class DialControlMappingOverlay : public ControlMappingOverlay {
    Q_OBJECT
public:
    DialControlMappingOverlay(ControlMappableComponent component, QCustomDial* dial);

    void setControlValue(int value, bool latched) override;
    void triggerControl(bool pressed, bool latched) override;

private:
    // The dial itself does not keep to its bounds.
    void setDial(float value);

    QCustomDial* dial;
};
