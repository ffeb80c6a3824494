/*
 * Has the persistance service write the current project; does nothing when no service is set.
 */
#include "controllers/SaveProjectCommand.h"

#include "services/PersistanceService.h"

void SaveProjectCommand::execute() {
    if (persistanceService) persistanceService->persistsCurrentProject();
}
