#ifndef LUMIVANE_PLUGIN_HEADERS_EFFECTSSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_EFFECTSSERVICES_H

// The 'EFFX' service table of the effects plug-in and the two records it
// exchanges with the host. Shared by the host and the plug-in: every offset
// and width below is part of the plug-in interface.

#include <cstddef>
#include <cstdint>

#include "bitmap.h"
#include "services.h"

// Filled by the plug-in, owned by the caller. The strings are the plug-in's
// constants; a caller copies what it keeps.
struct EffectDescription {
    const char* name;
    int32_t numParameters;  // 0..4
    int32_t padding;
    const char* parameterNames[4];  // the empty string where there is no such parameter
};

static_assert(sizeof(EffectDescription) == 48, "EffectDescription is 48 bytes");
static_assert(offsetof(EffectDescription, name) == 0, "EffectDescription::name");
static_assert(offsetof(EffectDescription, numParameters) == 8, "EffectDescription::numParameters");
static_assert(offsetof(EffectDescription, parameterNames) == 16, "EffectDescription::parameterNames");

// Four parameter values in parameter order; the effects read the low 16 bits of each.
struct EffectParameters {
    int32_t values[4];
};

static_assert(sizeof(EffectParameters) == 16, "EffectParameters is 16 bytes");
static_assert(offsetof(EffectParameters, values) == 0, "EffectParameters::values");

typedef int (*EffectsGetNumEffectsFunc)();
typedef void (*EffectsGetEffectDescriptionFunc)(int index, EffectDescription& description);
typedef void (*EffectsGetDefaultParametersFunc)(const char* name, EffectParameters& parameters);
typedef void* (*EffectsStartEffectFunc)(const char* name, CBitMap* source, CBitMap* destination);
typedef int (*EffectsRenderEffectFunc)(void* instance, EffectParameters& parameters, CBitMap* input, long time);
typedef void (*EffectsEndEffectFunc)(void* instance);
typedef void (*EffectsGetStroboscopeColorFunc)(int value, int& red, int& green, int& blue);
typedef float (*EffectsGetStroboscopeBPMFunc)(int value, float bpm);

// The 'EFFX' service table; it begins with the head every service table shares.
struct EffectsService {
    ServiceTable head;
    EffectsGetNumEffectsFunc GetNumEffects;
    EffectsGetEffectDescriptionFunc GetEffectDescription;
    EffectsGetDefaultParametersFunc GetDefaultParameters;
    EffectsStartEffectFunc StartEffect;
    EffectsRenderEffectFunc RenderEffect;
    EffectsEndEffectFunc EndEffect;
    EffectsGetStroboscopeColorFunc GetStroboscopeColor;
    EffectsGetStroboscopeBPMFunc GetStroboscopeBPM;
};

static_assert(sizeof(EffectsService) == 0x60, "EffectsService is 96 bytes");
static_assert(offsetof(EffectsService, head.version) == 0x00, "EffectsService version word");
static_assert(offsetof(EffectsService, head.reserved0) == 0x04, "EffectsService word 0x04");
static_assert(offsetof(EffectsService, head.reserved1) == 0x08, "EffectsService word 0x08");
static_assert(offsetof(EffectsService, head.reserved2) == 0x0C, "EffectsService bytes 0x0C");
static_assert(offsetof(EffectsService, head.communicator) == 0x18, "EffectsService communicator");
static_assert(offsetof(EffectsService, GetNumEffects) == 0x20, "EffectsService::GetNumEffects");
static_assert(offsetof(EffectsService, GetEffectDescription) == 0x28, "EffectsService::GetEffectDescription");
static_assert(offsetof(EffectsService, GetDefaultParameters) == 0x30, "EffectsService::GetDefaultParameters");
static_assert(offsetof(EffectsService, StartEffect) == 0x38, "EffectsService::StartEffect");
static_assert(offsetof(EffectsService, RenderEffect) == 0x40, "EffectsService::RenderEffect");
static_assert(offsetof(EffectsService, EndEffect) == 0x48, "EffectsService::EndEffect");
static_assert(offsetof(EffectsService, GetStroboscopeColor) == 0x50, "EffectsService::GetStroboscopeColor");
static_assert(offsetof(EffectsService, GetStroboscopeBPM) == 0x58, "EffectsService::GetStroboscopeBPM");

#endif
