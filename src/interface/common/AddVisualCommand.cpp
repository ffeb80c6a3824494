/*
 * Undo command for adding a cue to the programming sequence: it keeps a copy of the cue in the
 * member matching its kind, and passes that copy to CueEdits, inserting it on redo and removing it
 * on undo.
 */
#include "common/AddVisualCommand.h"

#include "common/CueEdits.h"
#include "common/EnginePost.h"

// Only the member for this kind holds the cue; the other two are built from an empty string and
// never read, because cue() picks by kind.
AddVisualCommand::AddVisualCommand(const PatternFile& cue)
    : pattern(cue), internalVideo(""), systemVideo(""), kind(VISUAL_TYPE_PATTERN) {}

AddVisualCommand::AddVisualCommand(const InternalVideoFile& cue)
    : pattern(""), internalVideo(cue), systemVideo(""), kind(VISUAL_TYPE_INTERNAL_VIDEO) {}

AddVisualCommand::AddVisualCommand(const SystemVideoFile& cue)
    : pattern(""), internalVideo(""), systemVideo(cue), kind(VISUAL_TYPE_SYSTEM_VIDEO) {}

// Any kind not matched below falls back to the pattern member.
const VisualPositionElement& AddVisualCommand::cue() const {
    switch (kind) {
    case VISUAL_TYPE_INTERNAL_VIDEO:
        return internalVideo;
    case VISUAL_TYPE_SYSTEM_VIDEO:
        return systemVideo;
    default:
        return pattern;
    }
}

void AddVisualCommand::undo() {
    EnginePost::log("AddVisualCommand undo");
    CueEdits::remove({&cue()});
}

void AddVisualCommand::redo() {
    EnginePost::log("AddVisualCommand redo");
    CueEdits::insert({&cue()});
}
