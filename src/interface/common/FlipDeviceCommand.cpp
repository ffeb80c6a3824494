/*
 * Undoable device flip. Redo posts each item's new vertical and horizontal flags and undo its old
 * ones, both through apply, which gathers ids and flag triples in item order. The FlipDevices
 * event is posted from the callback handed to MappingEdits::postSelected together with the device
 * ids and an empty second list.
 */
#include "common/FlipDeviceCommand.h"

#include "common/EnginePost.h"
#include "common/MappingEdits.h"
#include "model/FlipDeviceEventStruct.h"

FlipDeviceCommand::FlipDeviceCommand(const std::vector<FlipDeviceItem>& items) : items(items) {}

FlipDeviceCommand::FlipDeviceCommand(const FlipDeviceItem& item) : items{item} {}

void FlipDeviceCommand::undo() {
    EnginePost::log("FlipDeviceCommand undo");
    apply(false);
}

void FlipDeviceCommand::redo() {
    EnginePost::log("FlipDeviceCommand redo");
    apply(true);
}

void FlipDeviceCommand::apply(bool forward) {
    std::vector<long long> ids;
    std::vector<FlipDeviceEventStruct> flips;
    for (const FlipDeviceItem& item : items) {
        ids.push_back(item.deviceId);
        flips.emplace_back(item.deviceId, forward ? item.newFlipVertical : item.oldFlipVertical,
                           forward ? item.newFlipHorizontal : item.oldFlipHorizontal);
    }
    MappingEdits::postSelected(ids, {}, [&flips] {
        EnginePost::post(new GenericEvent<std::vector<FlipDeviceEventStruct>>(FlipDevices, flips));
    });
}
