/*
 * Moves a sequence between cells of one deck as an undoable command by posting map and unmap
 * events to the engine. Redo unmaps the source cell and then maps the target cell. Undo maps the
 * source cell again and then unmaps the target cell.
 */
#include "common/MoveSequenceCellMappingCommand.h"

#include "common/EnginePost.h"
#include "model/SequenceCellMappingEvent.h"

// Banks and cells are stored as given; nothing here checks that the two cells differ or exist.
MoveSequenceCellMappingCommand::MoveSequenceCellMappingCommand(unsigned short fromBank, unsigned short fromCell,
                                                               unsigned short toBank, unsigned short toCell,
                                                               const std::string& sequenceName, DeckID deck)
    : fromBank(fromBank), fromCell(fromCell), toBank(toBank), toCell(toCell), sequenceName(sequenceName), deck(deck) {}

void MoveSequenceCellMappingCommand::undo() {
    EnginePost::log("MoveSequenceCellMappingCommand undo");
    EnginePost::post(new SequenceCellMappingEvent(MapSequenceToCell, fromBank, fromCell, sequenceName, deck));
    EnginePost::post(new SequenceCellMappingEvent(UnmapSequenceFromCell, toBank, toCell, sequenceName, deck));
}

void MoveSequenceCellMappingCommand::redo() {
    EnginePost::log("MoveSequenceCellMappingCommand redo");
    EnginePost::post(new SequenceCellMappingEvent(UnmapSequenceFromCell, fromBank, fromCell, sequenceName, deck));
    EnginePost::post(new SequenceCellMappingEvent(MapSequenceToCell, toBank, toCell, sequenceName, deck));
}
