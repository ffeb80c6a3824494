#pragma once

#include "model/ControlMappingTypes.h"
#include "model/DeckID.h"

// Names one controllable thing of the performance page: a deck cell, a bank tab
// or another component.
class ControlMappingIdGroup {
public:
    ControlMappingIdGroup();
    ControlMappingIdGroup(int cellIndex, DeckID deck, ControlMappableComponent component);
    explicit ControlMappingIdGroup(ControlMappableComponent component);

    int getCellIndex() const { return cellIndex; }
    void setCellIndex(int index) { cellIndex = index; }
    DeckID getDeckID() const { return deck; }
    void setDeckID(DeckID id) { deck = id; }
    ControlMappableComponent getComponent() const { return component; }
    void setComponent(ControlMappableComponent value) { component = value; }

    bool isCell() const { return component == CMC_CELL; }
    bool isTab() const { return component == CMC_DECK_A_TABS || component == CMC_DECK_B_TABS; }

    // By component, then deck, then cell index.
    bool operator<(const ControlMappingIdGroup& other) const;
    bool operator==(const ControlMappingIdGroup& other) const;

private:
    int cellIndex;
    DeckID deck;
    ControlMappableComponent component;
};
