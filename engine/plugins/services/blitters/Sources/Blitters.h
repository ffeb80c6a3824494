#ifndef RASTRIX_BLITTERS_H
#define RASTRIX_BLITTERS_H

#include "com.h"

// Fills the mode table of gBaseBlitter with every drawing mode.
void RegisterBlitters(EffectCommunicator* com);

#endif
