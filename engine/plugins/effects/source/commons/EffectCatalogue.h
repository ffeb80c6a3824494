#pragma once

#include "EffectBaseCommunicator.h"

class CRenderInterface;

// One name the factory knows: how to build its object, and whether the
// object reads other pixels than the one it writes (such an effect cannot
// draw onto its own source).
struct EffectEntry {
    const char* name;
    bool readsElsewhere;
    CRenderInterface* (*build)(CEffectBase* context);
};

// The entry of `name`, matched exactly, in the factory's order; null for a
// name the factory does not know.
const EffectEntry* findEffectEntry(const char* name);
