/*
 * Builds the event with bank, cell, sequence name and deck; the name is copied, so the event does
 * not depend on the caller's string.
 */
#include "model/SequenceCellMappingEvent.h"

SequenceCellMappingEvent::SequenceCellMappingEvent(Signal signal, unsigned short bank, unsigned short cell,
                                                   const std::string& sequenceName, const DeckID& deck)
    : Event(signal), bankNumber(bank), cellNumber(cell), sequenceName(sequenceName), deck(deck) {}
