#pragma once

#include <atomic>

#include "EffectsServices.h"
#include "core/Lock.h"
#include "services/EffectServiceWrapper.h"

// EffectServiceWrapper over the 'EFFX' table of the effects plug-in. The
// plug-in keeps the effect being started or rendered in globals, so start,
// render and end are serialised here; the queries read constant tables and
// run unlocked. A null table (or a null entry) makes calls that do nothing.
class EffectServiceImpl final : public EffectServiceWrapper {
public:
    explicit EffectServiceImpl(EffectsService* table);
    ~EffectServiceImpl() = default;

    int getNumEffects() override;
    void getEffectDescription(int index, EffectDescription& description) override;
    void getDefaultParameters(const char* name, EffectParameters& parameters) override;
    void* startEffect(const char* name, CBitMap* source, CBitMap* destination) override;
    int renderEffect(void* instance, const EffectParameters& parameters, CBitMap* input, long time) override;
    void endEffect(void* instance) override;
    void renderFixedEffect(const char* name, CBitMap* source, CBitMap* destination,
                           const EffectParameters& parameters) override;
    void getStroboscopeColor(int value, int& red, int& green, int& blue) override;
    float getStroboscopeBPM(int value, float bpm) override;

private:
    // Logs once per entry that the plug-in does not offer; true when it is missing.
    bool missing(bool present, unsigned bit, const char* name);

    EffectsService* table;
    Lock lock;
    std::atomic<unsigned> reportedMissing{0};
};
