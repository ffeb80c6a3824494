#pragma once

#include "EffectsServices.h"
#include "bitmap.h"

// The engine's interface to the effects service ('EFFX'). It has no virtual
// destructor: its slots begin with its first operation. Owners hold the
// implementation through shared pointers, which delete the right type.
class EffectServiceWrapper {
public:
    virtual int getNumEffects() = 0;
    virtual void getEffectDescription(int index, EffectDescription& description) = 0;
    virtual void getDefaultParameters(const char* name, EffectParameters& parameters) = 0;
    // The effect instance working from source into destination, null for an unknown name.
    virtual void* startEffect(const char* name, CBitMap* source, CBitMap* destination) = 0;
    virtual int renderEffect(void* instance, const EffectParameters& parameters, CBitMap* input, long time) = 0;
    virtual void endEffect(void* instance) = 0;
    // Applies a named effect once to a still picture.
    virtual void renderFixedEffect(const char* name, CBitMap* source, CBitMap* destination,
                                   const EffectParameters& parameters) = 0;
    virtual void getStroboscopeColor(int value, int& red, int& green, int& blue) = 0;
    virtual float getStroboscopeBPM(int value, float bpm) = 0;

protected:
    ~EffectServiceWrapper() = default;
};
