#pragma once

#include <memory>
#include <vector>

#include "core/Event.h"
#include "model/Device.h"
#include "services/TrellNetServiceWrapper.h"

// A change of the device set: the devices to update, to add and to delete, with
// the network's status colour and whether this server may stream. The event
// holds its own copies, so it can travel from the device polling thread to any
// receiver while the model changes.
class DeviceUpdateEvent : public Event {
public:
    typedef std::vector<std::unique_ptr<Device>> DeviceList;

    DeviceUpdateEvent();
    DeviceUpdateEvent(Signal signal, const DeviceList& update, const DeviceList& add, const DeviceList& remove,
                      NetworkColor color, int status);

    // Each answers a new copy of its list, owned by the caller.
    DeviceList getDevicesToUpdate() const { return copy(update); }
    DeviceList getDevicesToAdd() const { return copy(add); }
    DeviceList getDevicesToDelete() const { return copy(remove); }
    NetworkColor getNetworkColor() const { return color; }
    int getTrellNetServerStatus() const { return status; }

    static DeviceList copy(const DeviceList& list);

private:
    DeviceList update;
    DeviceList add;
    DeviceList remove;
    NetworkColor color;
    int status;
};
