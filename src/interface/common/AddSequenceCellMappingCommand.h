#pragma once

#include <string>

#include <QUndoCommand>

#include "model/DeckID.h"

// A sequence put into a deck cell, over the sequence that was there (empty
// name when the cell was free).
class AddSequenceCellMappingCommand : public QUndoCommand {
public:
    AddSequenceCellMappingCommand(unsigned short bank, unsigned short cell, const std::string& previousName,
                                  const std::string& newName, DeckID deck);
    ~AddSequenceCellMappingCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const unsigned short bank;
    const unsigned short cell;
    const std::string previousName;
    const std::string newName;
    const DeckID deck;
};
