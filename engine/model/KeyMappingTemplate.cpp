/*
 * Implements a key mapping template. Both construction and setDescrition cut the description to
 * MaxDescriptionBytes, and the per-deck accessors choose between the deck A and deck B members,
 * with the setters copy-assigning into the chosen one.
 */
#include "model/KeyMappingTemplate.h"

#include <utility>

#include "core/StringTools.h"

KeyMappingTemplate::KeyMappingTemplate(const std::string& name, const std::string& description, int version)
    : version(version), name(name), description(StringTools::cutUtf8(description, MaxDescriptionBytes)) {}

void KeyMappingTemplate::setDescrition(const std::string& newDescription) {
    description = StringTools::cutUtf8(newDescription, MaxDescriptionBytes);
}

KeyMappingTemplate* KeyMappingTemplate::clone() const {
    return new KeyMappingTemplate(*this);
}

// Taking the parameter by value and swapping it in lets a caller hand over an rvalue without a
// second copy; the old mappings are destroyed with the parameter.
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
    // Copy-assigns through the reference the getter returns, so the given mappings are left
    // unchanged.
    getDeckControlMappings(deck) = mappings;
}

void KeyMappingTemplate::setBankControlMappings(DeckID deck, DeckBankControlMappings& mappings) {
    getBankControlMappings(deck) = mappings;
}
