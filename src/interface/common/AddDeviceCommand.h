#pragma once

#include <QUndoCommand>

// A device dropped onto the mapping canvas at (x, y).
class AddDeviceCommand : public QUndoCommand {
public:
    AddDeviceCommand(long long deviceId, double x, double y);
    ~AddDeviceCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const long long deviceId;
    const double x;
    const double y;
};
