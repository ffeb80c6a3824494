/*
 * Gives each persistence command the service manager's persistence service.
 */
#include "controllers/PersistanceCommand.h"

#include "core/ServiceManager.h"

PersistanceCommand::PersistanceCommand()
    : persistanceService(T_StaticSingleton<ServiceManager>::Instance().getPersistanceService()) {}
