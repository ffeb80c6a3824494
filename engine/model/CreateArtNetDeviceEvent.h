#pragma once

#include "core/Event.h"

// The Art-Net device the create-device panel asks for, by the indexes of its
// lists (-1 where nothing is chosen): the protocol (0 Art-Net), the
// manufacturer and that manufacturer's device.
class CreateArtNetDeviceEvent : public Event {
public:
    CreateArtNetDeviceEvent(Signal signal, int protocol, int manufacturer, int device)
        : Event(signal), protocol(protocol), manufacturer(manufacturer), device(device) {}

    int getProtocol() const { return protocol; }
    int getManufacturer() const { return manufacturer; }
    int getDevice() const { return device; }

private:
    int protocol;
    int manufacturer;
    int device;
};
