#pragma once

// The host side of the plug-in interface: the host data block, the functions
// plug-ins fetch by index, and the preparation of a call record.

#include "bitmap.h"
#include "com.h"

extern ZandrelData gZandrelData;

void* GetZandrelFunction(int index);

int64_t getMilliSecTime();
int DumpDebugInfos(const char* text);
void* RegistryGetService(EffectCommunicator* own, int code);
CBitMap* AllocBitmap(int width, int height, int bitsPerPixel, int pixelFormat);
void ReleaseBitmap(CBitMap* bitmap);
int DumpMessageToConsole(const char* text);
int DumpMessagesToConsole(const char* a, const char* b);
int DumpMessageNumToConsole(const char* text, int n);

void SetApplicationLogCallback(ApplicationLogCallback callback);

// Clears the record, points it at the host data block and makes sure the block
// carries GetZandrelFunction.
void EffectCommunicatorInit(EffectCommunicator* communicator);
