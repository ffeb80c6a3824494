#pragma once

#include <QUndoCommand>

// A device's pixel divisor set from the properties panel.
class DeviceDivisorCommand : public QUndoCommand {
public:
    DeviceDivisorCommand(long long deviceId, int newDivisor, int oldDivisor);
    ~DeviceDivisorCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const long long deviceId;
    const int newDivisor;
    const int oldDivisor;
};
