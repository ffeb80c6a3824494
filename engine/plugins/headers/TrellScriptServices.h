#ifndef LUMIVANE_PLUGIN_HEADERS_TRELLSCRIPTSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_TRELLSCRIPTSERVICES_H

// The 'TSCR' service table of the script renderer and the control block of a
// script context. Shared by the host and the plug-in: every offset and width
// below is part of the plug-in interface.

#include <cstddef>
#include <cstdint>

#include "bitmap.h"
#include "services.h"

constexpr int kScriptColorCount = 10;

// The control block of one script context, copied out and back through the table.
struct script_control {
    int32_t duration;         // one cycle of the pattern in milliseconds
    int32_t supportRotation;
    int32_t rotation;         // set by the host
    int32_t numColors;        // user colours the script uses
    int32_t colors[kScriptColorCount];  // 0xAARRGGBB; defaults from the script, then the host
    int32_t supportAudioInput;
    int32_t audioBufferBytes;
    int32_t supportFrequencyInput;
    int32_t reserved;
    int32_t supportShapes;
    int32_t shapeNum;         // set by the host
    int32_t supportText;
    int32_t textFontIndex;    // set by the script, then the host
    int32_t textBold;         // set by the host
    int32_t textOblique;      // set by the host
};

static_assert(sizeof(script_control) == 96, "script_control is 96 bytes");
static_assert(offsetof(script_control, duration) == 0x00, "script_control::duration");
static_assert(offsetof(script_control, supportRotation) == 0x04, "script_control::supportRotation");
static_assert(offsetof(script_control, rotation) == 0x08, "script_control::rotation");
static_assert(offsetof(script_control, numColors) == 0x0C, "script_control::numColors");
static_assert(offsetof(script_control, colors) == 0x10, "script_control::colors");
static_assert(offsetof(script_control, supportAudioInput) == 0x38, "script_control::supportAudioInput");
static_assert(offsetof(script_control, audioBufferBytes) == 0x3C, "script_control::audioBufferBytes");
static_assert(offsetof(script_control, supportFrequencyInput) == 0x40, "script_control::supportFrequencyInput");
static_assert(offsetof(script_control, reserved) == 0x44, "script_control::reserved");
static_assert(offsetof(script_control, supportShapes) == 0x48, "script_control::supportShapes");
static_assert(offsetof(script_control, shapeNum) == 0x4C, "script_control::shapeNum");
static_assert(offsetof(script_control, supportText) == 0x50, "script_control::supportText");
static_assert(offsetof(script_control, textFontIndex) == 0x54, "script_control::textFontIndex");
static_assert(offsetof(script_control, textBold) == 0x58, "script_control::textBold");
static_assert(offsetof(script_control, textOblique) == 0x5C, "script_control::textOblique");

typedef void* (*ScriptLoadScriptFunc)(const char* path, int width, int height);
typedef int (*ScriptInitFunc)(void* context);
typedef int (*ScriptInitWithTimeFunc)(void* context, unsigned time);
typedef int (*ScriptRenderFunc)(void* context);
typedef void (*ScriptRenderWithTimeFunc)(void* context, unsigned time);
typedef void (*ScriptReleaseFunc)(void* context);
typedef CBitMap* (*ScriptGetBitMapFunc)(void* context);
typedef script_control* (*ScriptGetControlFunc)(void* context);
typedef script_control* (*ScriptSetControlFunc)(void* context, script_control* block);
typedef int (*ScriptSetAudioFunc)(void* context, short* samples, int bytes, int ignored);
typedef CBitMap* (*ScriptGetShapeFunc)(void* context, int index, int width, int height);
typedef int (*ScriptGetShapeNameFunc)(void* context, int index, int length, char* buffer);
typedef void (*ScriptReleaseBitMapFunc)(CBitMap* bitmap);
typedef int (*ScriptGetNumberOfShapesFunc)(void* context);
typedef int (*ScriptResizeFunc)(void* context, int width, int height);
typedef void (*ScriptSetTextFunc)(void* context, const char* text, int length);
typedef int (*ScriptGetNumberOfFontsFunc)();
typedef const char* (*ScriptGetFontNameFunc)(int index);
typedef void (*ScriptAbortAllFunc)();

// The 'TSCR' service table; it begins with the head every service table shares.
struct TrellScriptService {
    ServiceTable head;
    // The copy handed out by ScriptGetControl; valid until its next call.
    script_control control;
    // The plug-in-wide recursive mutex (a pthread_mutex_t*), null before initialisation.
    void* mutex;
    ScriptLoadScriptFunc LoadScript;
    ScriptInitFunc ScriptInit;
    ScriptInitWithTimeFunc ScriptInitWithTime;
    ScriptRenderFunc ScriptRender;
    ScriptRenderWithTimeFunc ScriptRenderWithTime;
    ScriptReleaseFunc ScriptRelease;
    ScriptGetBitMapFunc ScriptGetBitMap;
    ScriptGetControlFunc ScriptGetControl;
    ScriptSetControlFunc ScriptSetControl;
    ScriptSetAudioFunc ScriptSetAudio;
    ScriptGetShapeFunc ScriptGetShape;
    ScriptGetShapeNameFunc ScriptGetShapeName;
    ScriptReleaseBitMapFunc ScriptReleaseBitMap;
    ScriptGetNumberOfShapesFunc ScriptGetNumberOfShapes;
    ScriptResizeFunc ScriptResize;
    ScriptSetTextFunc ScriptSetText;
    ScriptGetNumberOfFontsFunc ScriptGetNumberOfFonts;
    ScriptGetFontNameFunc ScriptGetFontName;
    // Stops every running script at its next line and runs none again; the
    // host calls it when it closes, before it waits for its threads.
    ScriptAbortAllFunc ScriptAbortAll;
};

static_assert(sizeof(TrellScriptService) == 288, "TrellScriptService is 288 bytes");
static_assert(offsetof(TrellScriptService, head.version) == 0x00, "TrellScriptService version word");
static_assert(offsetof(TrellScriptService, head.reserved0) == 0x04, "TrellScriptService word 0x04");
static_assert(offsetof(TrellScriptService, head.reserved1) == 0x08, "TrellScriptService word 0x08");
static_assert(offsetof(TrellScriptService, head.reserved2) == 0x0C, "TrellScriptService bytes 0x0C");
static_assert(offsetof(TrellScriptService, head.communicator) == 0x18, "TrellScriptService communicator");
static_assert(offsetof(TrellScriptService, control) == 0x20, "TrellScriptService::control");
static_assert(offsetof(TrellScriptService, mutex) == 0x80, "TrellScriptService::mutex");
static_assert(offsetof(TrellScriptService, LoadScript) == 0x88, "TrellScriptService::LoadScript");
static_assert(offsetof(TrellScriptService, ScriptInit) == 0x90, "TrellScriptService::ScriptInit");
static_assert(offsetof(TrellScriptService, ScriptInitWithTime) == 0x98, "TrellScriptService::ScriptInitWithTime");
static_assert(offsetof(TrellScriptService, ScriptRender) == 0xA0, "TrellScriptService::ScriptRender");
static_assert(offsetof(TrellScriptService, ScriptRenderWithTime) == 0xA8, "TrellScriptService::ScriptRenderWithTime");
static_assert(offsetof(TrellScriptService, ScriptRelease) == 0xB0, "TrellScriptService::ScriptRelease");
static_assert(offsetof(TrellScriptService, ScriptGetBitMap) == 0xB8, "TrellScriptService::ScriptGetBitMap");
static_assert(offsetof(TrellScriptService, ScriptGetControl) == 0xC0, "TrellScriptService::ScriptGetControl");
static_assert(offsetof(TrellScriptService, ScriptSetControl) == 0xC8, "TrellScriptService::ScriptSetControl");
static_assert(offsetof(TrellScriptService, ScriptSetAudio) == 0xD0, "TrellScriptService::ScriptSetAudio");
static_assert(offsetof(TrellScriptService, ScriptGetShape) == 0xD8, "TrellScriptService::ScriptGetShape");
static_assert(offsetof(TrellScriptService, ScriptGetShapeName) == 0xE0, "TrellScriptService::ScriptGetShapeName");
static_assert(offsetof(TrellScriptService, ScriptReleaseBitMap) == 0xE8, "TrellScriptService::ScriptReleaseBitMap");
static_assert(offsetof(TrellScriptService, ScriptGetNumberOfShapes) == 0xF0,
              "TrellScriptService::ScriptGetNumberOfShapes");
static_assert(offsetof(TrellScriptService, ScriptResize) == 0xF8, "TrellScriptService::ScriptResize");
static_assert(offsetof(TrellScriptService, ScriptSetText) == 0x100, "TrellScriptService::ScriptSetText");
static_assert(offsetof(TrellScriptService, ScriptGetNumberOfFonts) == 0x108,
              "TrellScriptService::ScriptGetNumberOfFonts");
static_assert(offsetof(TrellScriptService, ScriptGetFontName) == 0x110, "TrellScriptService::ScriptGetFontName");
static_assert(offsetof(TrellScriptService, ScriptAbortAll) == 0x118, "TrellScriptService::ScriptAbortAll");

#endif
