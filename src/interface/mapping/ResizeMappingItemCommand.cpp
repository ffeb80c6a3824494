/*
 * Undoable resize of devices and zones. Each record holds an item's size and position before and
 * after the edit. Undo and redo both run apply, which picks the old or the new values and posts
 * them to the engine as four lists: resize and move, for devices and for zones. When select is
 * set, the posting is wrapped by MappingEdits::postSelected with the ids of the items touched.
 */
#include "mapping/ResizeMappingItemCommand.h"

#include <functional>

#include "common/EnginePost.h"
#include "common/MappingEdits.h"
#include "model/MoveMappingItemData.h"
#include "model/ResizeMappingItemData.h"

// The list form always shows the items selected.
ResizeMappingItemCommand::ResizeMappingItemCommand(const std::vector<ResizeMappingItemRecord>& records,
                                                   QUndoCommand* parent)
    : QUndoCommand(parent), records(records), select(true) {}

// Builds a single record. For example, widening device 7 from 10x4 to 20x4 with its centre moved
// from (5,2) to (10,2) gives one record with those two sizes and points.
ResizeMappingItemCommand::ResizeMappingItemCommand(long long id, bool isDevice, bool select, double oldWidth,
                                                   double oldHeight, double newWidth, double newHeight, double oldX,
                                                   double oldY, double newX, double newY)
    : records{ResizeMappingItemRecord(id, SizeF(oldWidth, oldHeight), SizeF(newWidth, newHeight),
                                      CoordinateF(oldX, oldY), CoordinateF(newX, newY), isDevice)},
      select(select) {}

void ResizeMappingItemCommand::undo() {
    EnginePost::log("ResizeMappingItemCommand undo");
    apply(false);
}

void ResizeMappingItemCommand::redo() {
    EnginePost::log("ResizeMappingItemCommand redo");
    apply(true);
}

void ResizeMappingItemCommand::apply(bool forward) {
    std::vector<long long> deviceIds, zoneIds;
    std::vector<ResizeMappingItemData> deviceSizes, zoneSizes;
    std::vector<MoveMappingItemData> devicePlaces, zonePlaces;
    for (const ResizeMappingItemRecord& record : records) {
        // Redo takes the new values and undo the old ones; the rest of the loop is the same for
        // both.
        const SizeF& size = forward ? record.newSize : record.oldSize;
        const CoordinateF& place = forward ? record.newPosition : record.oldPosition;
        if (record.isDevice) {
            deviceIds.push_back(record.id);
            deviceSizes.emplace_back(record.id, size.width, size.height, select);
            devicePlaces.emplace_back(record.id, place.x, place.y, false, select);
        } else {
            zoneIds.push_back(record.id);
            // Zones always carry true for their select flags, whatever select holds; devices carry
            // select.
            zoneSizes.emplace_back(record.id, size.width, size.height, true);
            zonePlaces.emplace_back(record.id, place.x, place.y, false, true);
        }
    }
    // The lists go out even when empty.
    auto edit = [&] {
        // Zones are resized then moved, then devices are resized then moved.
        EnginePost::post(new GenericListEvent<ResizeMappingItemData>(ResizeZones, zoneSizes));
        EnginePost::post(new GenericListEvent<MoveMappingItemData>(MoveZones, zonePlaces));
        EnginePost::post(new GenericListEvent<ResizeMappingItemData>(ResizeDevices, deviceSizes));
        EnginePost::post(new GenericListEvent<MoveMappingItemData>(MoveDevices, devicePlaces));
    };
    // With select, postSelected receives both id lists together with the edit to run.
    if (select)
        MappingEdits::postSelected(deviceIds, zoneIds, edit);
    else
        edit();
}
