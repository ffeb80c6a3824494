/*
 * Collects, for a DeckCellSequenceMapping event, the name and thumbnail of each mapped cell, keyed
 * by bank and then cell.
 */
#include "model/DeckCellSequenceMappingEvent.h"

DeckCellSequenceMappingEvent::DeckCellSequenceMappingEvent() : Event(DeckCellSequenceMapping) {}

void DeckCellSequenceMappingEvent::addSequenceCellMappingData(unsigned short bank, unsigned short cell,
                                                              const std::string& name, const std::string& thumbnail) {
    // operator[] creates a missing bank map on first use, and assigning replaces any entry the
    // cell already had.
    mappings[bank][cell] = SequenceCellMappingData(name, thumbnail);
}
