/*
 * Undo command that replaces one cue with another through CueEdits::replace, going forward on redo
 * and back on undo.
 */
#include "common/ReplaceVisualCommand.h"

#include "common/CueEdits.h"
#include "common/EnginePost.h"
#include "model/VisualPositionElement.h"

// Each pointer is cloned, so the command owns its own copies; a null argument stays null.
ReplaceVisualCommand::ReplaceVisualCommand(const VisualPositionElement* oldCue, const VisualPositionElement* newCue)
    : oldCue(oldCue ? oldCue->clone() : nullptr), newCue(newCue ? newCue->clone() : nullptr) {}

ReplaceVisualCommand::~ReplaceVisualCommand() = default;

void ReplaceVisualCommand::undo() {
    EnginePost::log("ReplaceVisualCommand undo");
    // The arguments are reversed from redo.
    CueEdits::replace(newCue.get(), oldCue.get());
}

void ReplaceVisualCommand::redo() {
    EnginePost::log("ReplaceVisualCommand redo");
    CueEdits::replace(oldCue.get(), newCue.get());
}
