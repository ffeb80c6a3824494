/*
 * Builds a control mapping group sized for the 36 cells of one deck.
 */
#include "model/DeckCellControlMappings.h"

DeckCellControlMappings::DeckCellControlMappings() : ControlMappingsGroup(Size) {}
