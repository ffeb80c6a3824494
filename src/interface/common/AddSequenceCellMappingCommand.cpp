/*
 * Undo command for putting a sequence into a deck cell: redo maps the new name to the cell, and
 * undo unmaps it and maps the previous name back.
 */
#include "common/AddSequenceCellMappingCommand.h"

#include "common/EnginePost.h"
#include "model/SequenceCellMappingEvent.h"

AddSequenceCellMappingCommand::AddSequenceCellMappingCommand(unsigned short bank, unsigned short cell,
                                                             const std::string& previousName,
                                                             const std::string& newName, DeckID deck)
    : bank(bank), cell(cell), previousName(previousName), newName(newName), deck(deck) {}

void AddSequenceCellMappingCommand::undo() {
    EnginePost::log("AddSequenceCellMappingCommand undo");
    // Unmapping the new sequence is posted first, then the previous one is mapped back.
    EnginePost::post(new SequenceCellMappingEvent(UnmapSequenceFromCell, bank, cell, newName, deck));
    // An empty previous name marks a cell that was free before, so undo only unmaps and leaves it
    // free.
    if (!previousName.empty())
        EnginePost::post(new SequenceCellMappingEvent(MapSequenceToCell, bank, cell, previousName, deck));
}

void AddSequenceCellMappingCommand::redo() {
    EnginePost::log("AddSequenceCellMappingCommand redo");
    EnginePost::post(new SequenceCellMappingEvent(MapSequenceToCell, bank, cell, newName, deck));
}
