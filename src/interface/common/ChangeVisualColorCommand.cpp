#include "common/ChangeVisualColorCommand.h"

#include "common/EnginePost.h"

ChangeVisualColorCommand::ChangeVisualColorCommand(long long cueId, int oldColor, int newColor)
    : cueId(cueId), oldColor(oldColor), newColor(newColor) {}

void ChangeVisualColorCommand::undo() {
    EnginePost::log("ChangeVisualColorCommand undo");
    EnginePost::post(new GenericIdEvent<int>(SetCueColor, cueId, oldColor));
}

void ChangeVisualColorCommand::redo() {
    // This line has always been spelt so; log readers look for it.
    EnginePost::log("ChangeVisaulColorCommand redo");
    EnginePost::post(new GenericIdEvent<int>(SetCueColor, cueId, newColor));
}
