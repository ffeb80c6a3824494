/*
 * Declares the undo command for moved devices and zones; its items are fixed at construction and
 * replayed unchanged by every undo and redo.
 */
#pragma once

#include <vector>

#include <QUndoCommand>

#include "common/MovedMappingItem.h"

// Devices and zones moved on the mapping canvas.
class MoveMappingItemCommand : public QUndoCommand {
public:
    explicit MoveMappingItemCommand(const std::vector<MovedMappingItem>& items, QUndoCommand* parent = nullptr);
    explicit MoveMappingItemCommand(const MovedMappingItem& item);
    MoveMappingItemCommand(long long id, bool isDevice, double oldX, double oldY, double newX, double newY);
    ~MoveMappingItemCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void apply(bool forward);

    // Const, so later edits by the caller never reach this command.
    const std::vector<MovedMappingItem> items;
};
