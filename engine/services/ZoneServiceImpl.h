/*
 * Declares the ZoneService implementation that answers from the Application's zone map and its
 * default zone.
 */
#pragma once

#include "services/ZoneService.h"

class ZoneServiceImpl : public ZoneService {
public:
    explicit ZoneServiceImpl(const std::shared_ptr<Application>& application);
    ~ZoneServiceImpl() override = default;

    void clearZones() override;
    void addZone(Zone* zone) override;
    void removeZone(long long id) override;
    Zone* getZone(long long id) override;
    /* Takes the name by value, and returns null only when no custom zone matches and there is no
       default zone. */
    Zone* getZone(std::string name) override;
    CRect getZoneRectangle(long long id) override;
    CRect getDefaultZoneRectangle() override;
    std::vector<std::string> getZoneNames() override;
    std::vector<std::string> getCustomZoneNames() override;
    Zone* getDefaultZone() override;
    bool getZoneIdsByName(std::unordered_map<std::string, long long>& ids) override;
};
