#pragma once

#include <list>

#include "core/Event.h"
#include "model/CoordinateF.h"
#include "model/Device.h"
#include "model/SizeF.h"

// Asks the mapping view to crop the canvas to the devices: the new canvas
// size, the shift applied to every device, and the devices as shifted.
class CropCanvasToDevicesEvent : public Event {
public:
    CropCanvasToDevicesEvent(Signal signal, CoordinateF translation, const std::list<Device>& devices, SizeF newSize);

    SizeF getNewSize() const { return newSize; }
    CoordinateF getTranslate() const { return translation; }
    std::list<Device>& getDevices() { return devices; }

private:
    SizeF newSize;
    CoordinateF translation;
    std::list<Device> devices;
};
