/*
 * Builds a deck cell event, passing the signal and deck on to the Event base.
 */
#include "model/DeckCellEvent.h"

DeckCellEvent::DeckCellEvent(Signal signal, DeckID deck, int bank, int cell)
    : Event(signal, deck), bankNumber(bank), cellNumber(cell) {}
