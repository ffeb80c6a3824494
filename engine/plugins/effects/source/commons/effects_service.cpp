// prismatica: the 'EFFX' service. Entry point, service table and the table
// functions, each of which binds the blitter service first.

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PluginEntry.h"
#include "mixerlib.h"

// Serves the effect table to the host through one exported entry, plugin_main. That entry answers
// the end command itself, empties the table for a refused host, and hands everything else to
// plugin_entry::dispatch with kDefinition. Initialisation fills gEffectsServices with glue
// functions and points the default start-up path at the installation's share folder. Each glue
// function first binds the blitter table through the host's registry, caching it in gBlitters and
// retrying while it is missing, then forwards to the matching Lib_ call. guarded wraps every call
// so that an exception ends in a neutral result.
EffectsService gEffectsServices{};
BlitterServices* gBlitters = nullptr;

namespace {

// Finds 'BLIT' through the host; a failed lookup is tried again next time.
bool bindBlitter() {
    // A bound table is kept, and only a null pointer leads to another lookup, so a host that
    // offers 'BLIT' late is still found.
    if (gBlitters) return true;
    EffectCommunicator* com = gEffectsServices.head.communicator;
    if (!com || !com->hostData || !com->hostData->getFunction) return false;
    // The registry lookup is fetched from the host by function id on each attempt, and a host
    // without it leaves the table unbound.
    auto lookup = reinterpret_cast<RegistryGetServiceFunc>(com->hostData->getFunction(ComFuncRegistryGetService));
    if (!lookup) return false;
    gBlitters = static_cast<BlitterServices*>(lookup(com, kServiceBlitter));
    return gBlitters != nullptr;
}

// Nothing thrown inside the plug-in may cross into the host.
template <typename Call, typename Fallback>
auto guarded(Call call, Fallback fallback) noexcept -> decltype(call()) {
    // The fallback gives a value of the call's own type, so every glue function still returns
    // something when an exception is caught.
    try {
        return call();
    } catch (...) {
        return fallback();
    }
}

int GetNumEffects_Glue() {
    return guarded([] { return bindBlitter() ? Lib_GetNumEffects() : 0; }, [] { return 0; });
}

void GetEffectDescription_Glue(int index, EffectDescription& description) {
    guarded(
        [&] {
            if (bindBlitter()) {
                Lib_GetEffectDescription(index, description);
                return;
            }
            // Without the blitter the caller gets empty names rather than whatever it left in the
            // description.
            description.name = "";
            for (const char*& name : description.parameterNames) name = "";
        },
        [] {});
}

void GetDefaultParameters_Glue(const char* name, EffectParameters& parameters) {
    guarded(
        [&] {
            if (bindBlitter()) Lib_GetDefaultParameters(name, parameters);
        },
        [] {});
}

void* StartEffect_Glue(const char* name, CBitMap* source, CBitMap* destination) {
    return guarded([&]() -> void* { return bindBlitter() ? Lib_StartEffect(name, source, destination) : nullptr; },
                   []() -> void* { return nullptr; });
}

int RenderEffect_GLue(void* handle, EffectParameters& parameters, CBitMap* input, long time) {
    return guarded([&] { return bindBlitter() ? Lib_RenderEffect(handle, parameters, input, time) : 0; },
                   [] { return 0; });
}

void EndEffect_Glue(void* handle) {
    guarded(
        [&] {
            if (bindBlitter()) Lib_EndEffect(handle);
        },
        [] {});
}

void GetStroboscopeColor_Glue(int hue, int& red, int& green, int& blue) {
    guarded(
        [&] {
            if (bindBlitter()) Lib_GetStroboscopeColor(hue, red, green, blue);
        },
        [] {});
}

float GetStroboscopeBPM_Glue(int value, float bpm) {
    return guarded([&] { return bindBlitter() ? Lib_GetStroboscopeBPM(value, bpm) : 0.0f; }, [] { return 0.0f; });
}

// The installation's own resource folder: the library lives in
// <prefix>/lib/lumivane/plugins/, its resources in <prefix>/share/lumivane/.
// Resource files are looked up there unless the host names its own start-up
// path (Lib_SetAppStartupPath).
const char* installationResourceFolder() {
    static char folder[PATH_MAX + 2];
    Dl_info info{};
    // dladdr on one of this library's own functions yields the path of the loaded library file,
    // wherever it was installed.
    if (!dladdr(reinterpret_cast<void*>(&installationResourceFolder), &info) || !info.dli_fname) return nullptr;
    std::string library = info.dli_fname;
    const size_t slash = library.rfind('/');
    const std::string pluginsFolder = slash == std::string::npos ? std::string(".") : library.substr(0, slash);
    // For /usr/lib/lumivane/plugins/libfx.so this is
    // /usr/lib/lumivane/plugins/../../../share/lumivane, which realpath turns into
    // /usr/share/lumivane; a folder that does not exist gives null.
    const std::string wanted = pluginsFolder + "/../../../share/lumivane";
    char resolved[PATH_MAX];
    if (!realpath(wanted.c_str(), resolved)) return nullptr;
    const size_t length = std::strlen(resolved);
    // The folder needs room for the trailing slash and the terminator, and the static buffer keeps
    // the result valid after returning.
    if (length + 2 > sizeof folder) return nullptr;
    std::memcpy(folder, resolved, length);
    folder[length] = '/';
    folder[length + 1] = '\0';
    return folder;
}

void fillTable(EffectCommunicator* com) {
    // Forgetting the blitter makes the next table call look it up again through the new
    // communicator.
    gBlitters = nullptr;
    gEffectsServices.head.version = kServiceTableVersion;
    gEffectsServices.head.reserved0 = 0;
    gEffectsServices.head.reserved1 = 0;
    gEffectsServices.head.communicator = com;
    gEffectsServices.GetNumEffects = &GetNumEffects_Glue;
    gEffectsServices.GetEffectDescription = &GetEffectDescription_Glue;
    gEffectsServices.GetDefaultParameters = &GetDefaultParameters_Glue;
    gEffectsServices.StartEffect = &StartEffect_Glue;
    gEffectsServices.RenderEffect = &RenderEffect_GLue;
    gEffectsServices.EndEffect = &EndEffect_Glue;
    gEffectsServices.GetStroboscopeColor = &GetStroboscopeColor_Glue;
    gEffectsServices.GetStroboscopeBPM = &GetStroboscopeBPM_Glue;
}

int initEffectsService(EffectCommunicator* com) {
    fillTable(com);
    // A path the host already set is not replaced; when no folder is found, the default becomes
    // null.
    setDefaultAppStartupPath(installationResourceFolder());
    return 0;
}

const ServicePluginDefinition kDefinition{kServiceEffects, &gEffectsServices.head, nullptr, &initEffectsService};

}  // namespace

PRISMATICA_EXPORT void InitEmptyService(EffectCommunicator* com) { fillTable(com); }

extern "C" __attribute__((visibility("default"))) int plugin_main(EffectCommunicator* com) {
    if (!com) return 0;
    switch (com->command) {
    case ComInitService:
        // A refused host finds the table empty.
        if (!com->hostData || com->hostData->version <= kLowestRefusedHostVersion)
            std::memset(&gEffectsServices, 0, sizeof gEffectsServices);
        break;
    // The end command is answered here with a zero result and never reaches dispatch.
    case ComEndService:
        com->result = 0;
        return 0;
    default:
        break;
    }
    return plugin_entry::dispatch(com, kDefinition);
}
