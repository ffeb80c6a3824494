#pragma once

// The script plug-in as the program drives it: loaded once through its
// plugin_main by the renderer's host, a folder for the script under test, and
// a short time limit per script call so that an endless loop ends quickly.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "TrellScriptHost.h"

// cairo keeps no reference to a font pattern it duplicates when it makes a face
// by family name; the leak checker would stop at it.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

struct TrellScriptFuzzWorld {
    TrellScriptHost* host = nullptr;
    TrellScriptService* table = nullptr;
    std::string folder;

    static TrellScriptFuzzWorld& get() {
        static TrellScriptFuzzWorld world;
        return world;
    }

private:
    TrellScriptFuzzWorld() {
        folder = fuzz::scratchFolder() + "/";
        setenv("XDG_STATE_HOME", folder.c_str(), 1);
        setenv("TRELLSCRIPT_TIME_LIMIT_MS", "50", 1);
        host = new TrellScriptHost(TRELLSCRIPT_FUZZ_PLUGIN);
        table = host->ok() ? host->start() : nullptr;
        if (!table) {
            fprintf(stderr, "cannot start the script plug-in %s: %s\n", TRELLSCRIPT_FUZZ_PLUGIN, host->error.c_str());
            abort();
        }
        host->setLookup([](int) -> void* { return nullptr; });
    }
};
