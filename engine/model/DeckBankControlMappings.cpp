#include "model/DeckBankControlMappings.h"

// Sizes the group to Size entries, one per bank tab.
DeckBankControlMappings::DeckBankControlMappings() : ControlMappingsGroup(Size) {}
