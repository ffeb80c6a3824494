#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bitmap.h"

class Application;
class Zone;

// The zones of the mapping canvas by id or name, their rectangles and names.
class ZoneService {
public:
    explicit ZoneService(const std::shared_ptr<Application>& application) : application(application) {}
    virtual ~ZoneService() = default;

    // The default zone stays.
    virtual void clearZones() = 0;
    // Takes ownership; a zone whose id is already present is deleted.
    virtual void addZone(Zone* zone) = 0;
    virtual void removeZone(long long id) = 0;
    // The zone, the default zone for its id, else null.
    virtual Zone* getZone(long long id) = 0;
    // The first zone of that name in id order, else the default zone.
    virtual Zone* getZone(std::string name) = 0;
    virtual CRect getZoneRectangle(long long id) = 0;
    virtual CRect getDefaultZoneRectangle() = 0;
    virtual std::vector<std::string> getZoneNames() = 0;
    virtual std::vector<std::string> getCustomZoneNames() = 0;
    virtual Zone* getDefaultZone() = 0;
    // Fills ids with what getZone(name) answers for every name that has a zone
    // (the default zone under its own name), for callers that look up many
    // names; false when the service cannot list its zones.
    virtual bool getZoneIdsByName(std::unordered_map<std::string, long long>& ids) {
        (void)ids;
        return false;
    }

protected:
    std::shared_ptr<Application> application;
};
