// Milliseconds per frame of each starter pattern, rendered through the
// plug-in's table as the engine renders it (render at a time, take port 0),
// at a small LED wall size and a large one. Target: every starter pattern
// under 5 ms a frame at 256x128 on one core.
//
//   unshare -n -- ./build/bench/trellscript_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TrellScriptHost.h"

namespace {

TrellScriptService* table() {
    static TrellScriptHost* host = [] {
        // The plug-in's log goes to a scratch folder, not the user's.
        static std::string state = (std::filesystem::temp_directory_path() / "trellscript-bench").string();
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        return new TrellScriptHost(TRELLSCRIPT_PLUGIN_FILE);
    }();
    static TrellScriptService* t = host->ok() ? host->start() : nullptr;
    return t;
}

void renderPattern(benchmark::State& state, const std::string& path, int width, int height) {
    TrellScriptService* t = table();
    if (!t) {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    void* context = t->LoadScript(path.c_str(), width, height);
    if (!context) {
        state.SkipWithError("the pattern did not load");
        return;
    }
    t->ScriptInitWithTime(context, 0);
    if (t->ScriptGetControl(context)->supportText) t->ScriptSetText(context, "Lumivane", 8);
    unsigned time = 1;
    for (auto _ : state) {
        t->ScriptRenderWithTime(context, time);
        benchmark::DoNotOptimize(t->ScriptGetBitMap(context));
        time += 25;
    }
    t->ScriptRelease(context);
}

// A pattern visual's load once its script has been compiled: a fresh
// engine given the kept byte code, its globals and init() run, then released.
// Every shipped pattern in turn.
void loadCompiledPattern(benchmark::State& state, const std::vector<std::string>& paths) {
    TrellScriptService* t = table();
    if (!t || paths.empty()) {
        state.SkipWithError("the plug-in did not start or there are no patterns");
        return;
    }
    for (const std::string& path : paths)
        if (void* warm = t->LoadScript(path.c_str(), 256, 128)) t->ScriptRelease(warm);
    size_t next = 0;
    for (auto _ : state) {
        void* context = t->LoadScript(paths[next].c_str(), 256, 128);
        if (!context) {
            state.SkipWithError("a pattern did not load");
            return;
        }
        t->ScriptInitWithTime(context, 0);
        t->ScriptRelease(context);
        next = (next + 1) % paths.size();
    }
}

int registerPatterns() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(TRELLSCRIPT_PATTERN_DIR, ec))
        if (entry.path().extension() == ".ks") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(std::string(TRELLSCRIPT_PATTERN_DIR) + name);
    benchmark::RegisterBenchmark("load_compiled", loadCompiledPattern, paths)->Unit(benchmark::kMillisecond);
    for (const std::string& name : names)
        for (auto [w, h] : {std::pair{256, 128}, std::pair{1024, 512}}) {
            std::string label = name.substr(0, name.size() - 3) + "/" + std::to_string(w) + "x" + std::to_string(h);
            benchmark::RegisterBenchmark(label.c_str(), renderPattern, std::string(TRELLSCRIPT_PATTERN_DIR) + name, w, h)
                ->Unit(benchmark::kMillisecond);
        }
    return 0;
}

const int registered = registerPatterns();

}  // namespace

BENCHMARK_MAIN();
