#pragma once

#include "EffectsServices.h"
#include "bitmap.h"
#include "model/VisualEffect.h"

// Helpers the effect playbacks share.
namespace EffectBitmaps {

// The effect's parameters 0 to 3, 0 for those it does not have.
EffectParameters parametersOf(const VisualEffect& effect);
// A picture a plug-in handed over that can be read whole as 32-bit pixels.
bool isReadable32(const CBitMap* bitmap);
// Copies whole rows of the common area; strides may differ.
void copyPixels(const CBitMap* source, CBitMap* destination);

}  // namespace EffectBitmaps
