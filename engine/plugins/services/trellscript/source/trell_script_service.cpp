// The plug-in entry and the 'TSCR' table: glue from the host's calls to the
// script runtime.

#include "trell_script_service.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PluginEntry.h"
#include "script_audio.h"
#include "script_font.h"
#include "script_shapes.h"
#include "script_system.h"
#include "trell_script.h"

// The one table the host reads: InitTrellScriptService fills it, and the init glue below reads
// head.communicator from it, so that function must have run before a script is initialised.
TrellScriptService gTrellScriptServices;

namespace {

// InitTrellScriptService makes the mutex once, as a recursive mutex, so a thread that holds it may
// lock it again; the table hands out its address.
pthread_mutexattr_t gMutexAttributes;
pthread_mutex_t gMutex;

void* LoadScriptGlue(const char* path, int width, int height) { return LoadScript(path, width, height); }

// A handle without a context answers 0 and ScriptInit is not run; otherwise the context is linked
// with the communicator kept in the table before ScriptInit runs.
int ScriptInitGlue(void* handle) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return 0;
    ScriptLinkServices(context, gTrellScriptServices.head.communicator);
    return ScriptInit(handle);
}

// As ScriptInitGlue, with the time passed on to ScriptInit.
int ScriptInitWithTimeGlue(void* handle, unsigned time) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return 0;
    ScriptLinkServices(context, gTrellScriptServices.head.communicator);
    return ScriptInit(handle, time);
}

int ScriptRenderGlue(void* handle) { return ScriptRender(handle); }
// The table's entry returns nothing, so ScriptRender's result is dropped here.
void ScriptRenderWithTimeGlue(void* handle, unsigned time) { ScriptRender(handle, time); }
void ScriptReleaseGlue(void* handle) { ScriptRelease(handle); }
CBitMap* ScriptGetBitMapGlue(void* handle) { return ScriptGetBitMap(handle); }

// Each calling thread gets its own copy, so two engine threads reading control
// blocks at once never see each other's.
script_control* ScriptGetControlGlue(void* handle) {
    // The returned pointer stays valid until this thread's next call; a handle without a context
    // gives an all-zero block, never null.
    static thread_local script_control copy;
    gfx_context* context = ScriptGetGfxContext(handle);
    if (context)
        copy = context->control;
    else
        std::memset(&copy, 0, sizeof copy);
    return &copy;
}

// Null when the handle has no context, and with a null block the context's own control comes back
// unchanged. Otherwise only rotation, colours, shape number and the text font fields are copied;
// the other fields stay the context's, and the pointer returned is to the context's block.
script_control* ScriptSetControlGlue(void* handle, script_control* block) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return nullptr;
    if (!block) return &context->control;
    script_control& own = context->control;
    own.rotation = block->rotation;
    std::memcpy(own.colors, block->colors, sizeof own.colors);
    own.shapeNum = block->shapeNum;
    own.textFontIndex = block->textFontIndex;
    own.textBold = block->textBold;
    own.textOblique = block->textOblique;
    return &own;
}

// Answers 0 whether or not the handle has a context.
int ScriptSetAudioGlue(void* handle, short* samples, int bytes, int unused) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (context) context->setAudio(samples, bytes, unused);
    return 0;
}

CBitMap* ScriptGetShapeGlue(void* handle, int index, int width, int height) {
    gfx_context* context = ScriptGetGfxContext(handle);
    return context ? ScriptGetShape(context, index, width, height) : nullptr;
}

// The handle is not used; the name comes from index alone, 7 giving "Shape 7", and with length 4
// the buffer holds "Sha" and a zero. Answers 0 even when nothing is written.
int ScriptGetShapeNameGlue(void*, int index, int length, char* buffer) {
    if (!buffer || length <= 0) return 0;
    std::memset(buffer, 0, static_cast<size_t>(length));
    // The name always ends inside the caller's buffer.
    std::snprintf(buffer, static_cast<size_t>(length), "Shape %d", index);
    return 0;
}

// Pixel data is freed only when the bitmap owns it; both go to std::free, so both must come from
// the malloc family.
void ScriptReleaseBitMapGlue(CBitMap* bitmap) {
    if (!bitmap) return;
    if (bitmap->ownsData && bitmap->data) std::free(bitmap->data);
    std::free(bitmap);
}

int ScriptGetNumberOfShapesGlue(void* handle) {
    gfx_context* context = ScriptGetGfxContext(handle);
    return context ? context->getNumShapes() : 0;
}

int ScriptResizeGlue(void* handle, int width, int height) { return ScriptResize(handle, width, height); }
void ScriptSetTextGlue(void* handle, const char* text, int length) { ScriptSetText(handle, text, length); }
int ScriptGetNumberOfFontsGlue() { return GetNumberOfFonts(); }
const char* ScriptGetFontNameGlue(int index) { return GetFontFamillyNameCStr(index); }
void ScriptAbortAllGlue() { ScriptAbortAll(); }

int initTrellScript(EffectCommunicator* communicator) { return InitTrellScriptService(communicator); }

const ServicePluginDefinition kDefinition{kServiceTrellScript, &gTrellScriptServices.head, nullptr, &initTrellScript};

}  // namespace

// Sets the header and every entry on each call, so a second call refreshes the communicator and
// pointers; answers 0 even when the mutex could not be made.
int InitTrellScriptService(EffectCommunicator* communicator) {
    TrellScriptService& t = gTrellScriptServices;
    t.head.version = kServiceTableVersion;
    t.head.reserved0 = 0;
    t.head.reserved1 = 0;
    t.head.communicator = communicator;
    t.LoadScript = &LoadScriptGlue;
    t.ScriptInit = &ScriptInitGlue;
    t.ScriptInitWithTime = &ScriptInitWithTimeGlue;
    t.ScriptRender = &ScriptRenderGlue;
    t.ScriptRenderWithTime = &ScriptRenderWithTimeGlue;
    t.ScriptRelease = &ScriptReleaseGlue;
    t.ScriptGetBitMap = &ScriptGetBitMapGlue;
    t.ScriptGetControl = &ScriptGetControlGlue;
    t.ScriptSetControl = &ScriptSetControlGlue;
    t.ScriptSetAudio = &ScriptSetAudioGlue;
    t.ScriptGetShape = &ScriptGetShapeGlue;
    t.ScriptGetShapeName = &ScriptGetShapeNameGlue;
    t.ScriptReleaseBitMap = &ScriptReleaseBitMapGlue;
    t.ScriptGetNumberOfShapes = &ScriptGetNumberOfShapesGlue;
    t.ScriptResize = &ScriptResizeGlue;
    t.ScriptSetText = &ScriptSetTextGlue;
    t.ScriptGetNumberOfFonts = &ScriptGetNumberOfFontsGlue;
    t.ScriptGetFontName = &ScriptGetFontNameGlue;
    t.ScriptAbortAll = &ScriptAbortAllGlue;
    // The host initialises a service once per process; the mutex is made once.
    if (!t.mutex) {
        pthread_mutexattr_init(&gMutexAttributes);
        pthread_mutexattr_settype(&gMutexAttributes, PTHREAD_MUTEX_RECURSIVE);
        // On failure t.mutex stays null and a later call tries again.
        if (pthread_mutex_init(&gMutex, &gMutexAttributes) == 0) t.mutex = &gMutex;
    }
    return 0;
}

LUMIVANE_SERVICE_PLUGIN(kDefinition)
