/*
 * Undoable move of cues: undo posts one MoveCues event with the old positions and redo one with
 * the new, each paired with the same id list, matched by index.
 */
#include "common/MoveVisualCommand.h"

#include "common/EnginePost.h"

// A pair event carrying the positions first, then the ids.
typedef GenericPairEvent<std::vector<Coordinate>, std::vector<long long>> MoveCuesEvent;

MoveVisualCommand::MoveVisualCommand(const std::vector<Coordinate>& oldPositions,
                                     const std::vector<Coordinate>& newPositions, const std::vector<long long>& ids)
    : oldPositions(oldPositions), newPositions(newPositions), ids(ids) {}

void MoveVisualCommand::undo() {
    EnginePost::log("MoveVisualCommand undo");
    EnginePost::post(new MoveCuesEvent(MoveCues, oldPositions, ids));
}

void MoveVisualCommand::redo() {
    EnginePost::log("MoveVisualCommand redo");
    EnginePost::post(new MoveCuesEvent(MoveCues, newPositions, ids));
}
