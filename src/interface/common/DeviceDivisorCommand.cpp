/*
 * Undoable divisor change. Redo posts the new divisor for the device and undo the old one, both
 * fixed at construction, so the caller passes the value from before the change as oldDivisor.
 */
#include "common/DeviceDivisorCommand.h"

#include "common/EnginePost.h"

DeviceDivisorCommand::DeviceDivisorCommand(long long deviceId, int newDivisor, int oldDivisor)
    : deviceId(deviceId), newDivisor(newDivisor), oldDivisor(oldDivisor) {}

void DeviceDivisorCommand::undo() {
    EnginePost::log("DeviceDivisorCommand undo");
    EnginePost::post(new GenericIdEvent<int>(SetDeviceDivisor, deviceId, oldDivisor));
}

void DeviceDivisorCommand::redo() {
    EnginePost::log("DeviceDivisorCommand redo");
    EnginePost::post(new GenericIdEvent<int>(SetDeviceDivisor, deviceId, newDivisor));
}
