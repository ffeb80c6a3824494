#pragma once

#include "common/GuiThreadListener.h"

class PFSequenceWidget;

// The bus entry of one deck cell: the cell-editing and control-mapping modes.
class PFSequenceWidgetEventListener : public GuiThreadListener<PFSequenceWidget> {
public:
    explicit PFSequenceWidgetEventListener(PFSequenceWidget* cell)
        : GuiThreadListener<PFSequenceWidget>(cell, {ControlMappingModeChanged, SequenceCellEditingModeChanged}) {}
};
