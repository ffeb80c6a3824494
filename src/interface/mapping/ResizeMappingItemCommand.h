#pragma once

#include <vector>

#include <QUndoCommand>

#include "mapping/ResizeMappingItemRecord.h"

// Devices and zones resized on the mapping canvas (a resize may move them too).
class ResizeMappingItemCommand : public QUndoCommand {
public:
    explicit ResizeMappingItemCommand(const std::vector<ResizeMappingItemRecord>& records,
                                      QUndoCommand* parent = nullptr);
    ResizeMappingItemCommand(long long id, bool isDevice, bool select, double oldWidth, double oldHeight,
                             double newWidth, double newHeight, double oldX, double oldY, double newX, double newY);
    ~ResizeMappingItemCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void apply(bool forward);

    const std::vector<ResizeMappingItemRecord> records;
    // Whether the items are shown selected around the edit.
    const bool select;
};
