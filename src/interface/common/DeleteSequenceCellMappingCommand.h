/*
 * Declares the unmapping command. All it posts is held in const fields, the name as its own
 * string, so nothing refers back to the caller's data.
 */
#pragma once

#include <string>

#include <QUndoCommand>

#include "model/DeckID.h"

// A sequence taken out of a deck cell.
class DeleteSequenceCellMappingCommand : public QUndoCommand {
public:
    DeleteSequenceCellMappingCommand(unsigned short bank, unsigned short cell, const std::string& sequenceName,
                                     DeckID deck);
    ~DeleteSequenceCellMappingCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const unsigned short bank;
    const unsigned short cell;
    const std::string sequenceName;
    const DeckID deck;
};
