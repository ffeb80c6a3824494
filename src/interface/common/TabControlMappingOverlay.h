#pragma once

#include "common/ControlMappingOverlay.h"

class QTabWidget;

// The overlay of a deck's bank controls: over a bank button it stands for that
// bank; over the previous, next and bank-slider controls it steps or sets the
// current bank of the deck's bank tabs.
class TabControlMappingOverlay : public ControlMappingOverlay {
    Q_OBJECT
public:
    TabControlMappingOverlay(ControlMappableComponent component, bool forward, QWidget* control, int bankIndex,
                             QTabWidget* tabWidget);

    void setControlValue(int value, bool latched) override;
    void triggerControl(bool pressed, bool latched) override;
    ControlMappingIdGroup getControlMappingIdGroup() const override;

    int getBankIndex() const { return bankIndex; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void step();
    void setBank(int index);

    QTabWidget* tabWidget;
    bool forward;
    int bankIndex;
    int lastValue = 0;
};
