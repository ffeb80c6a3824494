#pragma once

#include "core/Event.h"
#include "model/DeckID.h"

// A cell of a deck: the deck is the event's component id; bank and cell may be
// -1 for none.
class DeckCellEvent : public Event {
public:
    DeckCellEvent(Signal signal, DeckID deck, int bank, int cell);

    int getBankNumber() const { return bankNumber; }
    int getCellNumber() const { return cellNumber; }

private:
    int bankNumber;
    int cellNumber;
};
