#include "controllers/SaveApplicationCommand.h"

#include "persistence/PersistanceService.h"

void SaveApplicationCommand::execute() {
    if (persistanceService) persistanceService->persistApplication();
}
