/*
 * Asks the engine to unsplit one device each time it is redone.
 */
#include "mapping/UnsplitDeviceCommand.h"

#include "common/EnginePost.h"

UnsplitDeviceCommand::UnsplitDeviceCommand(long long deviceId, bool all) : deviceId(deviceId), all(all) {}

void UnsplitDeviceCommand::redo() { EnginePost::post(new GenericIdEvent<bool>(UnsplitMappedDevice, deviceId, all)); }
