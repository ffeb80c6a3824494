#pragma once

#include "common/ControlMappingOverlay.h"

class PFSequenceWidget;

// The overlay of a deck cell. It only shows and learns the controls of the cell
// position: presses always reach the cell underneath, and mapped input plays
// the cell through the deck's controller, not through the overlay. Its key
// label grows with the cell and sets the height of the cell's edit button.
class DeckCellControlMappingOverlay : public ControlMappingOverlay {
    Q_OBJECT
public:
    DeckCellControlMappingOverlay(ControlMappableComponent component, PFSequenceWidget* cell);

    void setControlValue(int, bool) override {}
    void triggerControl(bool, bool) override {}
    ControlMappingIdGroup getControlMappingIdGroup() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PFSequenceWidget* cell;
};
