/*
 * Undoable move of mapping-canvas items. The command keeps each item's position before and after
 * the move, and both undo and redo go through apply. apply picks the old or the new coordinates,
 * sorts the items into devices and zones, and hands both id lists to MappingEdits::postSelected
 * together with a posting step. That step sends the engine one MoveDevices list event and one
 * MoveZones list event, even when one of the lists is empty.
 */
#include "common/MoveMappingItemCommand.h"

#include "common/EnginePost.h"
#include "common/MappingEdits.h"
#include "model/MoveMappingItemData.h"

MoveMappingItemCommand::MoveMappingItemCommand(const std::vector<MovedMappingItem>& items, QUndoCommand* parent)
    : QUndoCommand(parent), items(items) {}

MoveMappingItemCommand::MoveMappingItemCommand(const MovedMappingItem& item) : items{item} {}

// Builds a one-item list; isDevice comes second here but last in MovedMappingItem's constructor.
MoveMappingItemCommand::MoveMappingItemCommand(long long id, bool isDevice, double oldX, double oldY, double newX,
                                               double newY)
    : items{MovedMappingItem(id, oldX, oldY, newX, newY, isDevice)} {}

void MoveMappingItemCommand::undo() {
    EnginePost::log("MoveMappingItemCommand undo");
    apply(false);
}

void MoveMappingItemCommand::redo() {
    EnginePost::log("MoveMappingItemCommand redo");
    apply(true);
}

// Example: an item moved from (10, 20) to (30, 40) is sent as (30, 40) by redo and as (10, 20) by
// undo.
void MoveMappingItemCommand::apply(bool forward) {
    std::vector<long long> deviceIds, zoneIds;
    std::vector<MoveMappingItemData> devices, zones;
    for (const MovedMappingItem& item : items) {
        // A device is reported as moved, and a single one comes to the properties panel.
        MoveMappingItemData moved(item.id, forward ? item.newX : item.oldX, forward ? item.newY : item.oldY, false,
                                  true);
        (item.isDevice ? deviceIds : zoneIds).push_back(item.id);
        (item.isDevice ? devices : zones).push_back(moved);
    }
    MappingEdits::postSelected(deviceIds, zoneIds, [&devices, &zones] {
        EnginePost::post(new GenericListEvent<MoveMappingItemData>(MoveDevices, devices));
        EnginePost::post(new GenericListEvent<MoveMappingItemData>(MoveZones, zones));
    });
}
