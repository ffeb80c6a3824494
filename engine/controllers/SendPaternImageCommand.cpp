/*
 * Executing the command has the mapping controller send its pattern image.
 */
#include "controllers/SendPaternImageCommand.h"

#include "controllers/MappingPlaybackController.h"

void SendPaternImageCommand::execute() { controller->sendPatternImage(); }
