// A pattern script: loaded (compiled) through the plug-in's table and, when it
// compiles, started and drawn for two frames, as the program plays it.

#include "TrellScriptFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TrellScriptFuzzWorld& world = TrellScriptFuzzWorld::get();
    TrellScriptService& t = *world.table;
    const std::string path = world.folder + "pattern.ks";
    fuzz::writeFile(path, data, size);
    void* context = t.LoadScript(path.c_str(), 24, 12);
    if (!context) return 0;
    t.ScriptInitWithTime(context, 0);
    t.ScriptRenderWithTime(context, 0);
    t.ScriptRenderWithTime(context, 1040);
    t.ScriptGetBitMap(context);
    t.ScriptRelease(context);
    return 0;
}
