/*
 * Undoable cue deletion. The constructor clones each non-null cue. Redo removes cues by the ids
 * the clones carry; undo inserts copies of the clones, so the clones stay with the command for
 * every later undo.
 */
#include "common/DeleteVisualCommand.h"

#include "common/CueEdits.h"
#include "common/EnginePost.h"
#include "model/VisualPositionElement.h"

DeleteVisualCommand::DeleteVisualCommand(const std::vector<VisualPositionElement*>& cues) {
    for (const VisualPositionElement* cue : cues)
        if (cue) this->cues.emplace_back(cue->clone());
}

DeleteVisualCommand::~DeleteVisualCommand() = default;

std::vector<const VisualPositionElement*> DeleteVisualCommand::held() const {
    std::vector<const VisualPositionElement*> list;
    for (const auto& cue : cues) list.push_back(cue.get());
    return list;
}

void DeleteVisualCommand::undo() {
    EnginePost::log("DeleteVisualCommand undo");
    CueEdits::insert(held());
}

void DeleteVisualCommand::redo() {
    EnginePost::log("DeleteVisualCommand redo");
    CueEdits::remove(held());
}
