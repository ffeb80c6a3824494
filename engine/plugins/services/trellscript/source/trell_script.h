#pragma once

// The life of one script context: load and compile a script for a pixel size,
// run init(), beat() and render() under a time limit, report errors in the log
// and on the bitmap, resize, hand out port 0, release.

#include "bitmap.h"
#include "script_gfx_context.h"
#include "script_limits.h"

// The handle of a loaded script, or null.
void* LoadScript(const char* path, int width, int height);
// The drawing context of a live handle, or null (logged).
gfx_context* ScriptGetGfxContext(void* handle);
int ScriptInit(void* handle);
int ScriptInit(void* handle, unsigned time);
int ScriptRender(void* handle);
int ScriptRender(void* handle, unsigned time);
int ScriptBeat(void* handle);
int ScriptResize(void* handle, int width, int height);
void ScriptRelease(void* handle);
CBitMap* ScriptGetBitMap(void* handle);
// Port 0's pixels with their size and row stride, each size only when its
// place is given; null and zero sizes while port 0 has no surface.
unsigned char* ScriptGetPixels(void* handle, int* width, int* height, int* stride);
// Takes only the rotation, the colours and the shape number from block.
void ScriptCopyControl(void* handle, const script_control* block);
void ScriptSetText(void* handle, const char* text, int length);
// Stops every script loaded so far, at its next line, and lets none of them
// run again: the host is closing and must not wait for a script's time limit.
// Scripts loaded afterwards run as usual. Safe to call from a signal handler.
void ScriptAbortAll();
// Appends a line to be shown on the bitmap; dropped when all slots are used.
void ScriptAddLogMessage(gfx_context* context, const char* text, int isError);
