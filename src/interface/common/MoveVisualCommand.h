#pragma once

#include <vector>

#include <QUndoCommand>

#include "model/Coordinate.h"

// Cues moved on the sequence grid: (start cell, layer) before and after, in
// the order of their ids.
class MoveVisualCommand : public QUndoCommand {
public:
    MoveVisualCommand(const std::vector<Coordinate>& oldPositions, const std::vector<Coordinate>& newPositions,
                      const std::vector<long long>& ids);
    ~MoveVisualCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const std::vector<Coordinate> oldPositions;
    const std::vector<Coordinate> newPositions;
    const std::vector<long long> ids;
};
