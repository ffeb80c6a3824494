#pragma once

#include <string>

#include "core/ServiceManager.h"
#include "model/Zone.h"

#if __has_include("services/TrellNetServiceWrapper.h")
#include "services/TrellNetServiceWrapper.h"
#define LUMIVANE_HAS_TRELLNET_WRAPPER 1
#endif

// The persistence side of the Trell-Net mapping file ("Mapping.trn" in the
// project folder), whose format belongs to the Trell-Net plug-in. Each call
// does nothing when the Trell-Net service is not bound.
namespace TrellNetMapping {

inline void load(const std::string& projectFolder) {
    auto service = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    if (!service) return;
#ifdef LUMIVANE_HAS_TRELLNET_WRAPPER
    service->loadTrellNetMapping(projectFolder);
#endif
}

inline void save() {
    auto service = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    if (!service) return;
#ifdef LUMIVANE_HAS_TRELLNET_WRAPPER
    service->saveTrellNetMapping();
#endif
}

// The default zone covers the whole mapping: right and bottom edges follow it.
inline void sizeZone(Zone* zone) {
    auto service = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    if (!service || !zone) return;
#ifdef LUMIVANE_HAS_TRELLNET_WRAPPER
    zone->setRight(service->getMappingWidth());
    zone->setBottom(service->getMappingHeight());
#endif
}

}  // namespace TrellNetMapping
