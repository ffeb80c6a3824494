#pragma once

#include <QUndoCommand>

// Asks for a device to be split into segments at a pixel position. Applied at
// once by calling redo; it never enters the undo stack, which is cleared after it.
class SplitDeviceCommand : public QUndoCommand {
public:
    SplitDeviceCommand(long long deviceId, int position);
    ~SplitDeviceCommand() override = default;
    void undo() override {}
    void redo() override;

private:
    const long long deviceId;
    const int position;
};
