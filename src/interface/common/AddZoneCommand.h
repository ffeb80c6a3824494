#pragma once

#include <QUndoCommand>

#include "model/Zone.h"

// A zone drawn on the mapping canvas. The zone service gets a fresh copy on
// every redo.
class AddZoneCommand : public QUndoCommand {
public:
    explicit AddZoneCommand(const Zone& zone);
    ~AddZoneCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const Zone zone;
};
