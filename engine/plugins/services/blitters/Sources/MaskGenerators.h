#ifndef RASTRIX_MASKGENERATORS_H
#define RASTRIX_MASKGENERATORS_H

// Keying masks: every mask pixel gets the key value of the source pixel that
// falls on it, same size or nearest-neighbour scaled.

#include "BlitterServices.h"

void GenerateMask(CBitMap* src, CBitMap* mask, BlitParameters* params);
void GenerateMask_NoScale(CBitMap* src, CBitMap* mask, BlitParameters* params);
void GenerateMask_Scalled(CBitMap* src, CBitMap* mask, BlitParameters* params);

#endif
