/*
 * Forwards each effect operation to the plug-in's table after checking that the table and the
 * needed entry exist. A missing one makes the call answer a neutral value and is logged once per
 * entry through a shared bit set. Start, render and end run under one lock, and renderFixedEffect
 * holds it across its whole start-render-end sequence.
 */
#include "services/EffectServiceImpl.h"

#include "core/ScopedLock.h"
#include "core/Trace.h"

namespace {

// One bit per table entry in reportedMissing. kNoTable stands for the whole table, so a null table
// logs a single message whichever entry is asked for.
enum EntryBit : unsigned {
    kGetNumEffects = 1u << 0,
    kGetEffectDescription = 1u << 1,
    kGetDefaultParameters = 1u << 2,
    kStartEffect = 1u << 3,
    kRenderEffect = 1u << 4,
    kEndEffect = 1u << 5,
    kGetStroboscopeColor = 1u << 6,
    kGetStroboscopeBPM = 1u << 7,
    kNoTable = 1u << 8,
};

}  // namespace

EffectServiceImpl::EffectServiceImpl(EffectsService* table) : table(table) {}

bool EffectServiceImpl::missing(bool present, unsigned bit, const char* name) {
    if (present) return false;
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    if (!table) {
        // fetch_or answers the bits as they were before, so only the first caller to set a bit
        // logs, even when threads race.
        if (!(reportedMissing.fetch_or(kNoTable) & kNoTable))
            trace.UserError("Effects service unavailable: effects are not applied.");
    } else if (!(reportedMissing.fetch_or(bit) & bit)) {
        trace.UserError("Effects service offers no %s: the call does nothing.", name);
    }
    return true;
}

// Without the entry the count is 0, so callers see an empty effect list.
int EffectServiceImpl::getNumEffects() {
    if (missing(table && table->GetNumEffects, kGetNumEffects, "GetNumEffects"))
        return 0;
    return table->GetNumEffects();
}

void EffectServiceImpl::getEffectDescription(int index, EffectDescription& description) {
    if (missing(table && table->GetEffectDescription, kGetEffectDescription, "GetEffectDescription")) {
        // What the plug-in itself answers when it cannot work: empty strings.
        description.name = "";
        for (const char*& parameterName : description.parameterNames) parameterName = "";
        return;
    }
    table->GetEffectDescription(index, description);
}

void EffectServiceImpl::getDefaultParameters(const char* name, EffectParameters& parameters) {
    if (missing(table && table->GetDefaultParameters, kGetDefaultParameters, "GetDefaultParameters"))
        return;
    table->GetDefaultParameters(name, parameters);
}

void* EffectServiceImpl::startEffect(const char* name, CBitMap* source, CBitMap* destination) {
    if (missing(table && table->StartEffect, kStartEffect, "StartEffect"))
        return nullptr;
    // The lock is taken only after the check, so a missing entry never waits behind a running
    // effect.
    ScopedLock guard(&lock);
    return table->StartEffect(name, source, destination);
}

int EffectServiceImpl::renderEffect(void* instance, const EffectParameters& parameters, CBitMap* input,
                                    long time) {
    if (missing(table && table->RenderEffect, kRenderEffect, "RenderEffect"))
        return 0;
    // The table takes a writable block; the caller's stays as it was.
    EffectParameters values = parameters;
    ScopedLock guard(&lock);
    return table->RenderEffect(instance, values, input, time);
}

void EffectServiceImpl::endEffect(void* instance) {
    if (missing(table && table->EndEffect, kEndEffect, "EndEffect"))
        return;
    ScopedLock guard(&lock);
    table->EndEffect(instance);
}

void EffectServiceImpl::renderFixedEffect(const char* name, CBitMap* source, CBitMap* destination,
                                          const EffectParameters& parameters) {
    // Only StartEffect is checked up front. RenderEffect and EndEffect are checked once an
    // instance exists, each logged on its own, and end still runs when render is missing.
    if (missing(table && table->StartEffect, kStartEffect, "StartEffect"))
        return;
    EffectParameters values = parameters;
    // One lock across all three calls: no other effect may start in between.
    ScopedLock guard(&lock);
    void* instance = table->StartEffect(name, source, destination);
    // An unknown name starts nothing, so there is nothing to render or end.
    if (!instance) return;
    if (!missing(table->RenderEffect != nullptr, kRenderEffect, "RenderEffect"))
        table->RenderEffect(instance, values, source, 0);
    if (!missing(table->EndEffect != nullptr, kEndEffect, "EndEffect"))
        table->EndEffect(instance);
}

void EffectServiceImpl::getStroboscopeColor(int value, int& red, int& green, int& blue) {
    if (missing(table && table->GetStroboscopeColor, kGetStroboscopeColor, "GetStroboscopeColor"))
        return;
    table->GetStroboscopeColor(value, red, green, blue);
}

float EffectServiceImpl::getStroboscopeBPM(int value, float bpm) {
    if (missing(table && table->GetStroboscopeBPM, kGetStroboscopeBPM, "GetStroboscopeBPM"))
        return 0.0f;
    return table->GetStroboscopeBPM(value, bpm);
}
