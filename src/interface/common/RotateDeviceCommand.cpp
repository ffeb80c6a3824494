/*
 * Undo command for rotating one or more devices: each item holds a device id with its old and new
 * rotation, and apply builds a RotateDevices event from either the new (redo) or old (undo)
 * values.
 */
#include "common/RotateDeviceCommand.h"

#include "common/EnginePost.h"
#include "common/MappingEdits.h"
#include "model/RotateDeviceEventStruct.h"

RotateDeviceCommand::RotateDeviceCommand(const std::vector<RotateDeviceItem>& items, QUndoCommand* parent)
    : QUndoCommand(parent), items(items) {}

// Single-item form without a parent command.
RotateDeviceCommand::RotateDeviceCommand(const RotateDeviceItem& item) : items{item} {}

void RotateDeviceCommand::undo() {
    EnginePost::log("RotateDeviceCommand undo");
    apply(false);
}

void RotateDeviceCommand::redo() {
    EnginePost::log("RotateDeviceCommand redo");
    apply(true);
}

// forward picks the new rotations; undo passes false to restore the old ones.
void RotateDeviceCommand::apply(bool forward) {
    std::vector<long long> ids;
    std::vector<RotateDeviceEventStruct> rotations;
    for (const RotateDeviceItem& item : items) {
        ids.push_back(item.deviceId);
        rotations.emplace_back(item.deviceId, forward ? item.newRotation : item.oldRotation);
    }
    // The device ids go in as the first list with an empty second list; the lambda then posts the
    // collected rotations.
    MappingEdits::postSelected(ids, {}, [&rotations] {
        EnginePost::post(new GenericEvent<std::vector<RotateDeviceEventStruct>>(RotateDevices, rotations));
    });
}
