#pragma once

#include <string>

#include "core/Event.h"
#include "model/DeckID.h"

// A sequence, by name, to put into or take out of a cell of the deck grid.
class SequenceCellMappingEvent : public Event {
public:
    SequenceCellMappingEvent(Signal signal, unsigned short bank, unsigned short cell, const std::string& sequenceName,
                             const DeckID& deck);

    unsigned short getBankNumber() const { return bankNumber; }
    unsigned short getCellNumber() const { return cellNumber; }
    const std::string& getSequenceName() const { return sequenceName; }
    DeckID getDeckId() const { return deck; }

private:
    unsigned short bankNumber;
    unsigned short cellNumber;
    std::string sequenceName;
    DeckID deck;
};
