#pragma once

#include <vector>

#include <QUndoCommand>

#include "model/SizeI.h"

// Cues resized on the sequence grid: (start cell, duration) before and after,
// in the order of their ids.
class ResizeVisualCommand : public QUndoCommand {
public:
    ResizeVisualCommand(const std::vector<long long>& ids, const std::vector<SizeI>& oldSizes,
                        const std::vector<SizeI>& newSizes);
    ~ResizeVisualCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const std::vector<long long> ids;
    const std::vector<SizeI> oldSizes;
    const std::vector<SizeI> newSizes;
};
