/*
 * Has the persistance service write the sequence; does nothing when no service is set.
 */
#include "controllers/SaveSequenceCommand.h"

#include "services/PersistanceService.h"

void SaveSequenceCommand::execute() {
    if (persistanceService) persistanceService->persistSequence();
}
