/*
 * Identifies a control by component, deck and cell index. Groups for non-cell controls default to
 * cell -1 and deck A, so they compare consistently.
 */
#include "model/ControlMappingIdGroup.h"

#include <tuple>

ControlMappingIdGroup::ControlMappingIdGroup() : cellIndex(-1), deck(DECK_A), component(CMC_NONE) {}

ControlMappingIdGroup::ControlMappingIdGroup(int cellIndex, DeckID deck, ControlMappableComponent component)
    : cellIndex(cellIndex), deck(deck), component(component) {}

ControlMappingIdGroup::ControlMappingIdGroup(ControlMappableComponent component)
    : cellIndex(-1), deck(DECK_A), component(component) {}

bool ControlMappingIdGroup::operator<(const ControlMappingIdGroup& other) const {
    // std::tie compares lexicographically: (CMC_CELL, deck, 3) sorts before any CMC_DECK_A_STOP
    // group because 1 < 2.
    return std::tie(component, deck, cellIndex) < std::tie(other.component, other.deck, other.cellIndex);
}

bool ControlMappingIdGroup::operator==(const ControlMappingIdGroup& other) const {
    // Compares the same three fields as operator<, so the two agree.
    return component == other.component && deck == other.deck && cellIndex == other.cellIndex;
}
