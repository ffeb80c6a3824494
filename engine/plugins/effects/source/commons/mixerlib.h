#pragma once

// The effect library: the effect table, the factory of effect objects, the
// one shared effect context, and the services every effect uses (the front
// to the blitter, the console line, bitmaps).

#include <cstdint>

#include "BlitterServices.h"
#include "EffectBaseCommunicator.h"
#include "EffectsServices.h"
#include "PluginExport.h"

struct EffectDefinition {
    const char* name;
    const char* parameterNames[4];
    int32_t defaultValues[4];
};

constexpr int kNumEffects = 29;
extern const EffectDefinition gEffectsDefinitions[kNumEffects];

// The context every effect object reads.
extern CEffectBase gEffectCom;
// The 'BLIT' table, bound through the host by the first table call that finds it.
extern BlitterServices* gBlitters;
// The 'EFFX' table handed to the host.
extern EffectsService gEffectsServices;

// The row of the effect table holding `name`, or -1.
int effectTableRow(const char* name);
// The number of parameters a row reports: one past its last name of two or
// more characters.
int parameterCount(const EffectDefinition& row);

PRISMATICA_EXPORT int Lib_GetNumEffects();
PRISMATICA_EXPORT void Lib_GetEffectDescription(int index, EffectDescription& description);
PRISMATICA_EXPORT void Lib_GetDefaultParameters(const char* name, EffectParameters& parameters);
PRISMATICA_EXPORT void* Lib_StartEffect(const char* name, CBitMap* source, CBitMap* destination);
PRISMATICA_EXPORT int Lib_RenderEffect(void* handle, EffectParameters& parameters, CBitMap* input, long time);
PRISMATICA_EXPORT void Lib_EndEffect(void* handle);
PRISMATICA_EXPORT bool Lib_EffectNeedBackgroundRefresh(void* handle);
PRISMATICA_EXPORT CBitMap* Lib_NewCBitMap(int width, int height, int unused);
PRISMATICA_EXPORT void Lib_CBitMapClear(CBitMap* bitmap);
PRISMATICA_EXPORT void Lib_GetStroboscopeColor(int hue, int& red, int& green, int& blue);
PRISMATICA_EXPORT float Lib_GetStroboscopeBPM(int value, float bpm);
// The path resource folders are looked up beside; the caller keeps the string.
// Once given, it stays: the installation found at initialisation no longer
// replaces it.
PRISMATICA_EXPORT void Lib_SetAppStartupPath(char* path);

void Mixer_Blit(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect, int mode);
void Mixer_BlitExtended(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect, int mode,
                        BlitParameters* parameters);
void Lib_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The start-up path used while the host has given none.
void setDefaultAppStartupPath(const char* path);
