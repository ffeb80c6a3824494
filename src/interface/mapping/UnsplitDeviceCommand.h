#pragma once

#include <QUndoCommand>

// Asks for a device's segments to be joined: those after it, or all. Applied
// at once by calling redo; it never enters the undo stack, which is cleared after it.
class UnsplitDeviceCommand : public QUndoCommand {
public:
    UnsplitDeviceCommand(long long deviceId, bool all);
    ~UnsplitDeviceCommand() override = default;
    void undo() override {}
    void redo() override;

private:
    const long long deviceId;
    const bool all;
};
