/*
 * Undo command for placing a device on the mapping canvas: redo posts MapDevice with the stored
 * position, and undo posts UnmapDevice by the device id.
 */
#include "common/AddDeviceCommand.h"

#include "common/EnginePost.h"
#include "model/CoordinateF.h"

AddDeviceCommand::AddDeviceCommand(long long deviceId, double x, double y) : deviceId(deviceId), x(x), y(y) {}

void AddDeviceCommand::undo() {
    EnginePost::log("AddDeviceCommand undo");
    EnginePost::post(new IdEvent(UnmapDevice, deviceId));
}

void AddDeviceCommand::redo() {
    EnginePost::log("AddDeviceCommand redo");
    EnginePost::post(new GenericIdEvent<CoordinateF>(MapDevice, deviceId, CoordinateF(x, y)));
}
