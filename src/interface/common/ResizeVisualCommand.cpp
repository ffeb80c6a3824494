/*
 * Undo command that posts a ResizeCues event with the stored ids and either the new sizes on redo
 * or the old ones on undo.
 */
#include "common/ResizeVisualCommand.h"

#include "common/EnginePost.h"
#include "model/SizeVisualElementsEvent.h"

// The three vectors are copied and matched by index, so size i belongs to ids[i].
ResizeVisualCommand::ResizeVisualCommand(const std::vector<long long>& ids, const std::vector<SizeI>& oldSizes,
                                         const std::vector<SizeI>& newSizes)
    : ids(ids), oldSizes(oldSizes), newSizes(newSizes) {}

void ResizeVisualCommand::undo() {
    EnginePost::log("ResizeVisualCommand undo");
    EnginePost::post(new SizeVisualElementsEvent(ResizeCues, ids, oldSizes));
}

void ResizeVisualCommand::redo() {
    EnginePost::log("ResizeVisualCommand redo");
    EnginePost::post(new SizeVisualElementsEvent(ResizeCues, ids, newSizes));
}
