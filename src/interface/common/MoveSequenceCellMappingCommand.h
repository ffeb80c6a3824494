/*
 * Declares the command that records one sequence's move between two deck cells; its six values are
 * constant after construction, so every undo or redo posts the same pair of events.
 */
#pragma once

#include <string>

#include <QUndoCommand>

#include "model/DeckID.h"

// A sequence moved from one deck cell to another.
class MoveSequenceCellMappingCommand : public QUndoCommand {
public:
    MoveSequenceCellMappingCommand(unsigned short fromBank, unsigned short fromCell, unsigned short toBank,
                                   unsigned short toCell, const std::string& sequenceName, DeckID deck);
    ~MoveSequenceCellMappingCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const unsigned short fromBank;
    const unsigned short fromCell;
    const unsigned short toBank;
    const unsigned short toCell;
    // A copy, so the caller's string may go away after construction.
    const std::string sequenceName;
    const DeckID deck;
};
