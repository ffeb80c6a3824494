/*
 * Has the persistance service write the settings file; does nothing when no service is set.
 */
#include "controllers/SaveApplicationCommand.h"

#include "services/PersistanceService.h"

void SaveApplicationCommand::execute() {
    if (persistanceService) persistanceService->persistApplication();
}
