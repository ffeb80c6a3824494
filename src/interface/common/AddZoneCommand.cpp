/*
 * Undo command for a drawn zone: redo posts AddZone with a clone of the stored zone, and undo
 * posts RemoveZone by its id.
 */
#include "common/AddZoneCommand.h"

#include "common/EnginePost.h"

AddZoneCommand::AddZoneCommand(const Zone& zone) : zone(zone) {}

void AddZoneCommand::undo() {
    EnginePost::log("AddZoneCommand undo");
    EnginePost::post(new IdEvent(RemoveZone, zone.getId()));
}

void AddZoneCommand::redo() {
    EnginePost::log("AddZoneCommand redo");
    // The receiver keeps the copy.
    EnginePost::post(new GenericPEvent<Zone>(AddZone, zone.clone()));
}
