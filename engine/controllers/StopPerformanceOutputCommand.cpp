/*
 * Executing it only posts DeactivatePerformance on the event bus singleton.
 */
#include "controllers/StopPerformanceOutputCommand.h"

#include "core/EventBus.h"

void StopPerformanceOutputCommand::execute() { EventBus::Instance().postSignal(DeactivatePerformance); }
