/*
 * Posts one request to the engine to split a device at a pixel position; undo does nothing.
 */
#include "mapping/SplitDeviceCommand.h"

#include "common/EnginePost.h"

SplitDeviceCommand::SplitDeviceCommand(long long deviceId, int position) : deviceId(deviceId), position(position) {}

void SplitDeviceCommand::redo() { EnginePost::post(new GenericIdEvent<int>(SplitMappedDevice, deviceId, position)); }
