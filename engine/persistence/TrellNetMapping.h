#pragma once

#include <string>

#include "core/ServiceManager.h"
#include "model/Zone.h"

#include "services/TrellNetServiceWrapper.h"

// The persistence side of the Trell-Net mapping file ("Mapping.trn" in the
// project folder), whose format belongs to the Trell-Net plug-in. Each call
// does nothing when the Trell-Net service is not bound.
namespace TrellNetMapping {

inline void load(const std::string& projectFolder) {
    auto service = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    if (!service) return;
    service->loadTrellNetMapping(projectFolder);
}

inline void save() {
    auto service = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    if (!service) return;
    service->saveTrellNetMapping();
}

// The default zone covers the whole mapping: right and bottom edges follow it.
inline void sizeZone(Zone* zone) {
    auto service = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    if (!service || !zone) return;
    zone->setRight(service->getMappingWidth());
    zone->setBottom(service->getMappingHeight());
}

}  // namespace TrellNetMapping
