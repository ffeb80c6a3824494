// A glyph sheet of the ASCII art effect ("mixer_rsrc/ASCI/gfx128.dat"), read by
// the effects plug-in when the effect starts. The plug-in is loaded through its
// plugin_main from a private folder laid out like an installation; each input
// becomes the sheet file, and the effect is started, renders one frame (its
// glyphs drawn through the real blitter plug-in) and is ended.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectsServices.h"
#include "FuzzInput.h"
#include "bitmap.h"
#include "com.h"
#include "services.h"

namespace fs = std::filesystem;

namespace {

// The blitter plug-in's service table, set before the effects plug-in starts so that lookup can
// hand it out.
void* gBlitter = nullptr;

// Stands in for the host's service registry: only the blitter answers, and any other code gets
// null.
void* lookup(EffectCommunicator*, int code) { return code == kServiceBlitter ? gBlitter : nullptr; }
int console(const char*) { return 0; }
// The host's function table as the plug-ins see it, holding only the registry lookup and console
// entries.
void* hostFunction(int index) {
    switch (index) {
    case ComFuncRegistryGetService: return reinterpret_cast<void*>(&lookup);
    case ComFuncDumpMessageToConsole: return reinterpret_cast<void*>(&console);
    default: return nullptr;
    }
}

// One plug-in: its entry, initialised, and its service table.
void* startPlugin(const std::string& path, ZandrelData& host, EffectCommunicator& com) {
    // RTLD_NOW binds every symbol at load, so an unresolved one fails here, and RTLD_LOCAL keeps
    // the two plug-ins' symbols apart.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
        abort();
    }
    auto entry = reinterpret_cast<PluginMainFunc>(dlsym(library, "plugin_main"));
    if (!entry) abort();
    host.version = kHostVersion;
    host.getFunction = &hostFunction;
    com.hostData = &host;
    // Initialisation must report 0 before the second call, which returns the service table in
    // result. Any failure aborts the process.
    com.command = ComInitService;
    com.result = 0;
    entry(&com);
    if (com.result != 0) abort();
    com.command = ComReadServicePtr;
    com.result = 0;
    entry(&com);
    if (!com.result) abort();
    return reinterpret_cast<void*>(com.result);
}

struct Picture {
    std::vector<uint32_t> pixels;
    CBitMap bitmap{};
    Picture(int width, int height) : pixels((size_t)width * height) {
        // A fixed, varied pattern with the top byte of each pixel clear, the same for every input.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
        bitmap.data = pixels.data();
        bitmap.bitsPerPixel = 32;
        bitmap.bounds.right = (int16_t)width;
        bitmap.bounds.bottom = (int16_t)height;
        // Four bytes per 32-bit pixel with no padding, so a width of 48 gives 192.
        bitmap.rowBytes = width * 4;
        bitmap.pixelFormat = 3;
    }
};

struct World {
    EffectsService* effects = nullptr;
    std::string sheet;
    World() {
        const fs::path root = fuzz::scratchFolder();
        const fs::path plugins = root / "lib/lumivane/plugins";
        const fs::path glyphs = root / "share/lumivane/mixer_rsrc/ASCI";
        fs::create_directories(plugins);
        fs::create_directories(glyphs);
        fs::copy_file(EFFECTS_FUZZ_PLUGIN, plugins / "prismatica.so", fs::copy_options::overwrite_existing);
        fs::copy_file(EFFECTS_FUZZ_BLITTER, plugins / "rastrix.so", fs::copy_options::overwrite_existing);
        sheet = (glyphs / "gfx128.dat").string();
        // Static, so the host data and communicator the plug-in was started with outlive this
        // constructor.
        static ZandrelData blitterHost{};
        static EffectCommunicator blitterCom{};
        gBlitter = startPlugin((plugins / "rastrix.so").string(), blitterHost, blitterCom);
        static ZandrelData effectsHost{};
        static EffectCommunicator effectsCom{};
        // Started after the blitter, so gBlitter is already set whenever the effects plug-in asks
        // lookup for it.
        effects = static_cast<EffectsService*>(startPlugin((plugins / "prismatica.so").string(), effectsHost, effectsCom));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input only. Later inputs reuse the loaded plug-ins and overwrite the
    // sheet file.
    static World world;
    fuzz::writeFile(world.sheet, data, size);
    Picture source(48, 36), destination(48, 36);
    void* effect = world.effects->StartEffect("AsciiArt1", &source.bitmap, &destination.bitmap);
    // The sheet is read at start. A null handle means the effect did not start, and it is then
    // neither rendered nor ended.
    if (effect) {
        EffectParameters parameters{};
        world.effects->GetDefaultParameters("AsciiArt1", parameters);
        world.effects->RenderEffect(effect, parameters, &source.bitmap, 40);
        world.effects->EndEffect(effect);
    }
    return 0;
}
