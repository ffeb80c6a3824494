#pragma once

#include "model/ControlMappingsGroup.h"

// The control assignments of a deck, one per bank tab, 0 to 15.
class DeckBankControlMappings : public ControlMappingsGroup {
public:
    static constexpr int Size = 16;

    DeckBankControlMappings();
    ~DeckBankControlMappings() override = default;
};
