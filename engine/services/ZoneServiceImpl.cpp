/*
 * Serves ZoneService from the Application's zone map, keyed by id, and its default zone, which is
 * kept outside the map. Clearing, removing and listing custom zones leave the default zone alone,
 * while lookups fall back to it. The map owns each zone added here, and every getter hands out raw
 * pointers into the map or to the default zone.
 */
#include "services/ZoneServiceImpl.h"

#include "model/Application.h"

namespace {
// Each coordinate is cast to int16_t, so one outside -32768..32767 does not keep its value.
CRect rectangleOf(const Zone& zone) {
    CRect rect;
    rect.top = static_cast<int16_t>(zone.getTop());
    rect.left = static_cast<int16_t>(zone.getLeft());
    rect.bottom = static_cast<int16_t>(zone.getBottom());
    rect.right = static_cast<int16_t>(zone.getRight());
    return rect;
}
}

ZoneServiceImpl::ZoneServiceImpl(const std::shared_ptr<Application>& application) : ZoneService(application) {}

void ZoneServiceImpl::clearZones() {
    application->getZones().clear();
}

void ZoneServiceImpl::addZone(Zone* zone) {
    if (!zone) {
        return;
    }
    // If the id is taken, try_emplace leaves owned untouched, so the new zone is deleted when
    // owned goes out of scope.
    std::unique_ptr<Zone> owned(zone);
    application->getZones().try_emplace(owned->getId(), std::move(owned));
}

void ZoneServiceImpl::removeZone(long long id) {
    application->getZones().erase(id);
}

Zone* ZoneServiceImpl::getZone(long long id) {
    auto& zones = application->getZones();
    auto it = zones.find(id);
    if (it != zones.end()) {
        return it->second.get();
    }
    Zone* defaultZone = application->getDefaultZone();
    return defaultZone->getId() == id ? defaultZone : nullptr;
}

Zone* ZoneServiceImpl::getZone(std::string name) {
    for (const auto& entry : application->getZones()) {
        if (entry.second->getName() == name) {
            return entry.second.get();
        }
    }
    // Custom zones are searched first, so one named like the default zone hides it. An unknown
    // name still gets the default zone, not null.
    return application->getDefaultZone();
}

CRect ZoneServiceImpl::getZoneRectangle(long long id) {
    Zone* zone = getZone(id);
    return zone ? rectangleOf(*zone) : getDefaultZoneRectangle();
}

CRect ZoneServiceImpl::getDefaultZoneRectangle() {
    // Dereferences the default zone, so the Application must have one.
    return rectangleOf(*application->getDefaultZone());
}

std::vector<std::string> ZoneServiceImpl::getZoneNames() {
    std::vector<std::string> names{application->getDefaultZone()->getName()};
    std::vector<std::string> custom = getCustomZoneNames();
    names.insert(names.end(), custom.begin(), custom.end());
    return names;
}

std::vector<std::string> ZoneServiceImpl::getCustomZoneNames() {
    std::vector<std::string> names;
    for (const auto& entry : application->getZones()) {
        names.push_back(entry.second->getName());
    }
    return names;
}

Zone* ZoneServiceImpl::getDefaultZone() {
    return application->getDefaultZone();
}

bool ZoneServiceImpl::getZoneIdsByName(std::unordered_map<std::string, long long>& ids) {
    ids.clear();
    // In id order, so that the first zone of a name keeps it.
    for (const auto& entry : application->getZones()) ids.emplace(entry.second->getName(), entry.first);
    // The default zone comes last and emplace never overwrites, so if a custom zone shares its
    // name, that name keeps the custom zone's id, as getZone(name) would answer.
    const Zone* defaultZone = application->getDefaultZone();
    if (defaultZone) ids.emplace(defaultZone->getName(), defaultZone->getId());
    return true;
}
