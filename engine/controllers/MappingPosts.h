#pragma once

#include <memory>

#include "core/EventBus.h"
#include "core/OwnedEvents.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Device.h"
#include "model/Zone.h"

// What the mapping controller's handlers share: the services, and the posts of
// devices and zones, always as the event's own copies.
namespace MappingPosts {

inline ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }
inline std::shared_ptr<Application> application() { return services().getApplication(); }
inline void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
inline void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }
inline void postDevice(Signal signal, const Device& device) { post(new OwnedPEvent<Device>(signal, copyOf(device))); }
inline void postZone(Signal signal, const Zone& zone) { post(new OwnedPEvent<Zone>(signal, copyOf(zone))); }

// The device of that unique id in the model, null when none.
inline Device* deviceOf(long long id) {
    std::shared_ptr<Application> model = application();
    return model ? model->getMappedDevice(id) : nullptr;
}

}  // namespace MappingPosts
