#include "controllers/MappingController.h"

// The edits of devices, zones, the canvas and its grid.
void MappingController::ActiveState::handleEdit(const std::shared_ptr<Event>&) {}
