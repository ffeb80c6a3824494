/*
 * Builds device update events whose three lists are deep copies made with clone. The default event
 * has no signal, empty lists, green and status 1.
 */
#include "services/DeviceUpdateEvent.h"

DeviceUpdateEvent::DeviceUpdateEvent() : Event(NoSignal), color(NetworkColorGreen), status(1) {}

DeviceUpdateEvent::DeviceUpdateEvent(Signal signal, const DeviceList& update, const DeviceList& add,
                                     const DeviceList& remove, NetworkColor color, int status)
    : Event(signal), update(copy(update)), add(copy(add)), remove(copy(remove)), color(color), status(status) {}

DeviceUpdateEvent::DeviceList DeviceUpdateEvent::copy(const DeviceList& list) {
    DeviceList result;
    result.reserve(list.size());
    for (const auto& device : list)
        if (device) result.emplace_back(device->clone());
    return result;
}
