#pragma once

// The plug-in's one 'TSCR' table and its initialisation.

#include "TrellScriptServices.h"

extern TrellScriptService gTrellScriptServices;

// Fills the table (version, communicator, glue) and creates the recursive mutex.
int InitTrellScriptService(EffectCommunicator* communicator);
