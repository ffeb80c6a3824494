#include "controllers/SaveProjectCommand.h"

#include "persistence/PersistanceService.h"

void SaveProjectCommand::execute() {
    if (persistanceService) persistanceService->persistsCurrentProject();
}
