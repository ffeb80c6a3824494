/*
 * Reads the zone's rectangle from the zone service once, when the command is created. On execute
 * it walks the whole tree and gives each leaf of that zone the rectangle.
 */
#include "playback/commands/AdjustZoneCommand.h"

#include "core/ServiceManager.h"
#include "playback/BasicPlayback.h"
#include "services/ZoneService.h"

AdjustZoneCommand::AdjustZoneCommand(const std::shared_ptr<Playback>& root, int64_t zoneId)
    : root(root), zoneId(zoneId) {
    std::shared_ptr<ZoneService> zones = T_StaticSingleton<ServiceManager>::Instance().getZoneService();
    // Without a zone service, the rectangle keeps its initial value.
    if (zones) zoneRectangle = zones->getZoneRectangle(zoneId);
}

void AdjustZoneCommand::execute() {
    if (root) root->acceptVisit(this);
}

void AdjustZoneCommand::visitLeaf(BasicPlayback* leaf) {
    if (leaf->getZoneID() != zoneId) return;
    leaf->setZoneID(zoneId);
    leaf->setRectangle(zoneRectangle);
}
