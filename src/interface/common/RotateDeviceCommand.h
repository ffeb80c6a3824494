/*
 * Undo entry for turning one or more devices on the mapping canvas; it holds a fixed list of
 * items, each with a device's rotation before and after the turn.
 */
#pragma once

#include <vector>

#include <QUndoCommand>

#include "common/RotateDeviceItem.h"

// Devices turned on the mapping canvas.
class RotateDeviceCommand : public QUndoCommand {
public:
    explicit RotateDeviceCommand(const std::vector<RotateDeviceItem>& items, QUndoCommand* parent = nullptr);
    // Builds a one-item list; unlike the list constructor, it takes no parent command.
    explicit RotateDeviceCommand(const RotateDeviceItem& item);
    ~RotateDeviceCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void apply(bool forward);

    const std::vector<RotateDeviceItem> items;
};
