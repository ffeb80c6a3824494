/*
 * An undo command that holds a device id with its name before and after an edit; redo posts the
 * new name and undo the old one.
 */
#pragma once

#include <string>

#include <QUndoCommand>

// A device's custom name changed in the properties panel.
class ChangeDeviceCommand : public QUndoCommand {
public:
    ChangeDeviceCommand(long long deviceId, const std::string& oldName, const std::string& newName);
    ~ChangeDeviceCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void rename(const std::string& name);

    const long long deviceId;
    const std::string oldName;
    const std::string newName;
};
