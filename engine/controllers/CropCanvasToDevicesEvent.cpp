/*
 * Builds the crop request from the new canvas size, the shift and a copy of the shifted device
 * list.
 */
#include "controllers/CropCanvasToDevicesEvent.h"

CropCanvasToDevicesEvent::CropCanvasToDevicesEvent(Signal signal, CoordinateF translation,
                                                   const std::list<Device>& devices, SizeF newSize)
    : Event(signal), newSize(newSize), translation(translation), devices(devices) {}
