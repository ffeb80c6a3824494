/*
 * Builds the event with no signal or for one deck, and stores copied assignments by index; a
 * repeated index replaces the earlier one.
 */
#include "model/DeckCellControlMappingEvent.h"

DeckCellControlMappingEvent::DeckCellControlMappingEvent() : Event(NoSignal) {}

DeckCellControlMappingEvent::DeckCellControlMappingEvent(Signal signal, DeckID deck) : Event(signal, deck) {}

void DeckCellControlMappingEvent::addDeckCellControlMapping(unsigned int index, const ControlMapping& mapping) {
    mappings[index] = mapping;
}
