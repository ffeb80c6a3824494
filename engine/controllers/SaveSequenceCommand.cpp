#include "controllers/SaveSequenceCommand.h"

#include "persistence/PersistanceService.h"

void SaveSequenceCommand::execute() {
    if (persistanceService) persistanceService->persistSequence();
}
