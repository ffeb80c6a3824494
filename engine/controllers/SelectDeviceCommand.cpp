/*
 * Executing the command hands its device, possibly none, to the mapping controller's selectDevice.
 */
#include "controllers/SelectDeviceCommand.h"

#include "controllers/MappingSelectedDeviceMappingController.h"

void SelectDeviceCommand::execute() { controller->selectDevice(device); }
