// Megapixels per second (destination pixels) and time per frame of every
// effect name of prismatica at 400 x 200 and 1920 x 1080, with memcpy of the
// same frame as the yardstick. The plug-ins are installed in a private folder
// laid out like an installation and loaded through the engine's registry.
// Each frame is rendered at a time that makes the effect do its full work
// (the old movie renews, the cube is in flight).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectNames.h"
#include "EffectsServices.h"
#include "core/CEffectRegistry.h"

namespace fs = std::filesystem;

namespace {

EffectsService* loadEffects() {
    static EffectsService* table = [] {
        char pattern[] = "/tmp/effects-bench-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        if (!folder) return static_cast<EffectsService*>(nullptr);
        static std::string root = folder;
        const std::string plugins = root + "/lib/lumivane/plugins/";
        const fs::path glyphs = fs::path(root) / "share/lumivane/mixer_rsrc/ASCI";
        fs::create_directories(plugins);
        fs::create_directories(glyphs);
        fs::copy_file(PRISMATICA_PLUGIN_FILE, plugins + "prismatica.so");
        fs::copy_file(RASTRIX_PLUGIN_FILE, plugins + "rastrix.so");
        for (const auto& entry : fs::directory_iterator(PRISMATICA_GLYPH_DIR))
            fs::copy_file(entry.path(), glyphs / entry.path().filename());
        CEffectRegistry* registry = Init_EffectsRegistry(plugins.c_str());
        registry->startServices();
        std::atexit([] { fs::remove_all(root); });
        return static_cast<EffectsService*>(registry->getService(kServiceEffects));
    }();
    return table;
}

// A 32-bit frame of noise: no effect finds it easier than a picture.
struct Frame {
    std::vector<uint32_t> pixels;
    CBitMap bm{};
    Frame(int w, int h, uint32_t seed) : pixels(static_cast<size_t>(w) * h) {
        uint64_t s = seed * 0x9E3779B97F4A7C15ull;
        for (uint32_t& p : pixels) p = static_cast<uint32_t>((s = s * 6364136223846793005ull + 1442695040888963407ull) >> 32);
        bm.data = pixels.data();
        bm.bitsPerPixel = 32;
        bm.bounds = CRect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
        bm.rowBytes = w * 4;
        bm.pixelFormat = 3;
    }
};

void setRate(benchmark::State& state, int w, int h) {
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(w) * h * state.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_Effect(benchmark::State& state, const char* name) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    EffectsService* fx = loadEffects();
    if (!fx || !fx->StartEffect) {
        state.SkipWithError("no 'EFFX' service");
        return;
    }
    Frame source(w, h, 1), destination(w, h, 2);
    // Every effect reads "its" parameters from here: mid values.
    EffectParameters parameters{{140, 90, 200, 128}};
    // The cube draws its flight only while the clock stands mid-way.
    const bool stillClock = std::strcmp(name, "Cube3D") == 0;
    long time = 10000;
    EffectParameters warm = parameters;
    fx->RenderEffect(nullptr, warm, nullptr, time);
    void* effect = fx->StartEffect(name, &source.bm, &destination.bm);
    if (!effect) {
        state.SkipWithError("the effect did not start");
        return;
    }
    for (auto _ : state) {
        EffectParameters p = parameters;
        fx->RenderEffect(effect, p, &source.bm, stillClock ? 11000 : time);
        time += 100;
        benchmark::DoNotOptimize(destination.pixels.data());
    }
    fx->EndEffect(effect);
    setRate(state, w, h);
}

void BM_Memcpy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame source(w, h, 1), destination(w, h, 2);
    for (auto _ : state) {
        std::memcpy(destination.pixels.data(), source.pixels.data(), source.pixels.size() * 4);
        benchmark::DoNotOptimize(destination.pixels.data());
    }
    setRate(state, w, h);
}

int registerAll() {
    benchmark::RegisterBenchmark("memcpy", &BM_Memcpy)->Args({400, 200})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
    for (const char* name : kAllEffectNames)
        benchmark::RegisterBenchmark(name, &BM_Effect, name)
            ->Args({400, 200})
            ->Args({1920, 1080})
            ->Unit(benchmark::kMicrosecond);
    return 0;
}

const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
