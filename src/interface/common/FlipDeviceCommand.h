/*
 * Declares the flip command, built from a list of items or a single one. The items stay const, so
 * every redo and undo replays the same flags.
 */
#pragma once

#include <vector>

#include <QUndoCommand>

#include "common/FlipDeviceItem.h"

// Devices flipped on the mapping canvas.
class FlipDeviceCommand : public QUndoCommand {
public:
    explicit FlipDeviceCommand(const std::vector<FlipDeviceItem>& items);
    explicit FlipDeviceCommand(const FlipDeviceItem& item);
    ~FlipDeviceCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void apply(bool forward);

    const std::vector<FlipDeviceItem> items;
};
