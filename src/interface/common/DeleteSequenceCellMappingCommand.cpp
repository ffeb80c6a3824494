/*
 * Undoable removal of a sequence from a deck cell. Redo posts the unmapping and undo posts the
 * mapping again, both with the bank, cell, name and deck fixed at construction, so the pair can
 * repeat any number of times.
 */
#include "common/DeleteSequenceCellMappingCommand.h"

#include "common/EnginePost.h"
#include "model/SequenceCellMappingEvent.h"

DeleteSequenceCellMappingCommand::DeleteSequenceCellMappingCommand(unsigned short bank, unsigned short cell,
                                                                   const std::string& sequenceName, DeckID deck)
    : bank(bank), cell(cell), sequenceName(sequenceName), deck(deck) {}

void DeleteSequenceCellMappingCommand::undo() {
    EnginePost::log("DeleteSequenceCellMappingCommand undo");
    EnginePost::post(new SequenceCellMappingEvent(MapSequenceToCell, bank, cell, sequenceName, deck));
}

void DeleteSequenceCellMappingCommand::redo() {
    EnginePost::log("DeleteSequenceCellMappingCommand redo");
    EnginePost::post(new SequenceCellMappingEvent(UnmapSequenceFromCell, bank, cell, sequenceName, deck));
}
