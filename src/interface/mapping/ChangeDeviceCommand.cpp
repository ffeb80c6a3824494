/*
 * Undo and redo take the same path and differ only in which stored name they post.
 */
#include "mapping/ChangeDeviceCommand.h"

#include "common/EnginePost.h"
#include "common/MappingEdits.h"

ChangeDeviceCommand::ChangeDeviceCommand(long long deviceId, const std::string& oldName, const std::string& newName)
    : deviceId(deviceId), oldName(oldName), newName(newName) {}

void ChangeDeviceCommand::undo() {
    EnginePost::log("ChangeDeviceCommand undo");
    rename(oldName);
}

void ChangeDeviceCommand::redo() {
    EnginePost::log("ChangeDeviceCommand redo");
    rename(newName);
}

void ChangeDeviceCommand::rename(const std::string& name) {
    // The device id goes in the first list and the second list is left empty. The rename itself is
    // posted from the callback.
    MappingEdits::postSelected({deviceId}, {}, [this, &name] {
        EnginePost::post(new GenericIdEvent<std::string>(RenameDevice, deviceId, name));
    });
}
