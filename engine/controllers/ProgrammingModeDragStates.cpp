#include "controllers/ProgrammingModeController.h"

// The drags on the cell grid: moving, copying and resizing cues and dropping
// new visuals.

StateResult ProgrammingModeController::ActiveState::startElementMove(const GenericIdEvent<Coordinate>*) {
    return StateResult(ActionNone);
}
StateResult ProgrammingModeController::ActiveState::startCopyElementMove(const GenericIdEvent<Coordinate>*) {
    return StateResult(ActionNone);
}
StateResult ProgrammingModeController::ActiveState::dropNewVisual(VisualSourceEvent*) { return StateResult(ActionNone); }
StateResult ProgrammingModeController::ActiveState::startResize() { return StateResult(ActionNone); }
StateResult ProgrammingModeController::AddingState::processEvent(std::shared_ptr<Event>) {
    return StateResult(ActionDelegate, ACTIVE_STATE);
}
StateResult ProgrammingModeController::MovingState::processEvent(std::shared_ptr<Event>) {
    return StateResult(ActionDelegate, ACTIVE_STATE);
}
StateResult ProgrammingModeController::ResizingState::processEvent(std::shared_ptr<Event>) {
    return StateResult(ActionDelegate, ACTIVE_STATE);
}
StateResult ProgrammingModeController::CopyState::processEvent(std::shared_ptr<Event>) {
    return StateResult(ActionDelegate, ACTIVE_STATE);
}
