#pragma once

#include "model/ControlMappingsGroup.h"

// The control assignments of a deck, one per cell, 0 to 35.
class DeckCellControlMappings : public ControlMappingsGroup {
public:
    static constexpr int Size = 36;

    DeckCellControlMappings();
    ~DeckCellControlMappings() override = default;
};
