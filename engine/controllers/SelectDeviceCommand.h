#pragma once

#include <memory>

#include "model/Device.h"
#include "playback/commands/Command.h"

class MappingSelectedDeviceMappingController;

// Makes a device copy (or none) the selected device and redraws its preview.
class SelectDeviceCommand : public Command {
public:
    SelectDeviceCommand(MappingSelectedDeviceMappingController* controller, const std::shared_ptr<Device>& device)
        : controller(controller), device(device) {}
    void execute() override;

private:
    MappingSelectedDeviceMappingController* controller;
    std::shared_ptr<Device> device;
};
