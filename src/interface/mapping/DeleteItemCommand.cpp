/*
 * Keeps copies of the deleted devices and zones with their ids. Redo posts an unmap for each
 * device id and a removal for each zone id. Undo posts the copies back and then reselects them by
 * id.
 */
#include "mapping/DeleteItemCommand.h"

#include "common/EnginePost.h"

DeleteItemCommand::DeleteItemCommand(const std::vector<Device>& devices, const std::vector<Zone>& zones)
    : devices(devices), zones(zones) {
    // The ids are read once, here, so every redo and undo names the same items.
    for (const Device& device : devices) deviceIds.push_back(device.getUniqueId());
    for (const Zone& zone : zones) zoneIds.push_back(zone.getId());
}

DeleteItemCommand::DeleteItemCommand(const std::vector<Zone>& zones) : DeleteItemCommand({}, zones) {}

void DeleteItemCommand::undo() {
    EnginePost::log("DeleteItemCommand undo");
    // The controller reads the device copy at once; a zone is handed over to be kept.
    for (Device& device : devices) EnginePost::post(new GenericPEvent<Device>(RestoreDevice, &device));
    for (const Zone& zone : zones) EnginePost::post(new GenericPEvent<Zone>(AddZone, zone.clone()));
    // Posted after the restore events, so the selection names items already sent back.
    EnginePost::post(new GenericPairEvent<std::vector<long long>, std::vector<long long>>(SetMappingSelection,
                                                                                          deviceIds, zoneIds));
}

void DeleteItemCommand::redo() {
    EnginePost::log("DeleteItemCommand redo");
    for (long long id : deviceIds) EnginePost::post(new IdEvent(UnmapDevice, id));
    for (long long id : zoneIds) EnginePost::post(new IdEvent(RemoveZone, id));
}
