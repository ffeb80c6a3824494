// A script folder's shape library ("shapes.xml"): read when a script of that
// folder is loaded, then every shape drawn through the plug-in's table.

#include "TrellScriptFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TrellScriptFuzzWorld& world = TrellScriptFuzzWorld::get();
    TrellScriptService& t = *world.table;
    static const std::string shapes = world.folder + "shapes/";
    static const std::string script = shapes + "shapes.ks";
    static const bool ready = [] {
        std::filesystem::create_directories(shapes);
        const char text[] = "void init() { SupportShapes(1); }\nvoid render() { ClearPort(); }\n";
        fuzz::writeFile(script, reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
        return true;
    }();
    (void)ready;
    fuzz::writeFile(shapes + "shapes.xml", data, size);
    void* context = t.LoadScript(script.c_str(), 16, 16);
    if (!context) return 0;
    const int count = t.ScriptGetNumberOfShapes(context);
    char name[64];
    for (int i = 0; i < count && i < 64; ++i) {
        t.ScriptGetShapeName(context, i, sizeof name, name);
        if (CBitMap* bitmap = t.ScriptGetShape(context, i, 12, 9)) t.ScriptReleaseBitMap(bitmap);
    }
    t.ScriptRelease(context);
    return 0;
}
