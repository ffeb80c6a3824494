#include "model/KeyMappingTemplate.h"

#include <utility>

KeyMappingTemplate::KeyMappingTemplate(const std::string& name, const std::string& description, int version)
    : version(version), name(name), description(description) {}

KeyMappingTemplate* KeyMappingTemplate::clone() const {
    return new KeyMappingTemplate(*this);
}

void KeyMappingTemplate::setControlMappableComponentMappings(ControlMappableComponentMappings mappings) {
    std::swap(componentMappings, mappings);
}

DeckCellControlMappings& KeyMappingTemplate::getDeckControlMappings(DeckID deck) {
    return deck == DECK_A ? deckACells : deckBCells;
}

DeckBankControlMappings& KeyMappingTemplate::getBankControlMappings(DeckID deck) {
    return deck == DECK_A ? deckABanks : deckBBanks;
}

void KeyMappingTemplate::setDeckControlMappings(DeckID deck, DeckCellControlMappings& mappings) {
    getDeckControlMappings(deck) = mappings;
}

void KeyMappingTemplate::setBankControlMappings(DeckID deck, DeckBankControlMappings& mappings) {
    getBankControlMappings(deck) = mappings;
}
