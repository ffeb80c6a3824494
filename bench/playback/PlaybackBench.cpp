// Mixer::getFrame over 1, 4 and 8 layers of 1920 x 1080 pictures, into a
// preview-sized and a full-HD output, through the real blitter plug-in.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "BlitterServices.h"
#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "playback/BitmapPlayback.h"
#include "playback/Mixer.h"
#include "playback/PlaybackAttributes.h"
#include "services.h"
#include "services/BlitterServiceImpl.h"

namespace {

// The blitter plug-in, loaded once from a private folder as the program loads it.
std::shared_ptr<BlitterServiceWrapper> blitter() {
    // Built once, by the first call: every later call returns the same pointer, which stays empty
    // if no registry or no blitter table was obtained.
    static std::shared_ptr<BlitterServiceWrapper> wrapper = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumivane-bench-playback-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the pattern's own buffer and returns that buffer; the
        // trailing slash makes the name a folder path for the registry.
        std::string folder = std::string(mkdtemp(pattern.data())) + "/";
        // The folder holds nothing but this one copied plug-in.
        std::filesystem::copy_file(RASTRIX_PLUGIN_FILE, folder + "rastrix.so");
        // Kept to the end of the process, as the program keeps it.
        CEffectRegistry* registry = Init_EffectsRegistry(folder.c_str());
        std::shared_ptr<BlitterServiceWrapper> made;
        if (registry) {
            registry->startServices();
            // The service comes back untyped and is cast to the blitter table; a null table leaves
            // `made` empty, which BM_MixerGetFrame reports as a skipped case.
            auto* table = static_cast<BlitterServices*>(registry->getService(kServiceBlitter));
            if (table) made = std::make_shared<BlitterServiceImpl>(table);
        }
        // The folder is removed on both paths, after the registry has been given it and its
        // services started.
        std::filesystem::remove_all(folder);
        return made;
    }();
    return wrapper;
}

// Each pixel is the next value of a multiply-add sequence started at the seed, so different seeds
// give different pictures. The result is released through ReleaseBitmap when its last owner lets
// go.
std::shared_ptr<CBitMap> fullHdPicture(uint32_t seed) {
    CBitMap* bitmap = AllocBitmap(1920, 1080, 32, 3);
    auto* pixels = static_cast<uint32_t*>(bitmap->data);
    uint32_t state = seed;
    // rowBytes / 4 pixels per row are written, so any padding AllocBitmap adds to a row is filled
    // too.
    for (size_t i = 0; i < static_cast<size_t>(bitmap->rowBytes / 4) * 1080; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top byte is forced to 0xFF, so every pixel is opaque whatever the sequence gives.
        pixels[i] = state | 0xFF000000u;
    }
    return std::shared_ptr<CBitMap>(bitmap, &ReleaseBitmap);
}

void BM_MixerGetFrame(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    // The plug-in is put on the process-wide ServiceManager before the mixer is built. A null
    // wrapper fails the check below.
    services.setBlitterService(blitter());
    if (!services.getBlitterService()) {
        state.SkipWithError("the blitter plug-in was not found");
        return;
    }
    auto attributes = std::make_shared<PlaybackAttributes>(width, height, 40);
    Mixer mixer(1, attributes);
    for (int i = 0; i < layers; ++i) {
        auto* layer = new BitmapPlayback(attributes);
        // Layer i gets seed i + 1, so no two layers carry the same picture.
        layer->setBitMap(fullHdPicture(static_cast<uint32_t>(i + 1)));
        // The lowest layer is copied, the others mixed at half weight.
        layer->setCopyMode(i == 0 ? TRANSFERT_COPY : TRANSFERT_TRANS);
        layer->setTransparency(128);
        mixer.addPlayback(layer);
    }
    for (auto _ : state) {
        // Only getFrame is timed; the layers and pictures are built once, before the loop.
        std::shared_ptr<Frame> frame = mixer.getFrame();
        benchmark::DoNotOptimize(frame);
    }
    // kIsRate divides the iteration count by the elapsed time, giving frames mixed per second.
    // UseRealTime makes that wall-clock time.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(layers) + " layers into " + std::to_string(width) + "x" + std::to_string(height));
}

}  // namespace

// Six cases: 1, 4 and 8 layers, each into 400 x 200 and into 1920 x 1080.
BENCHMARK(BM_MixerGetFrame)
    ->ArgsProduct({{1, 4, 8}, {400}, {200}})
    ->ArgsProduct({{1, 4, 8}, {1920}, {1080}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
