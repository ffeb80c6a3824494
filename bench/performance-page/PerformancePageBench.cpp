// The performance page on its test form, offscreen at 1600 x 900:
// - a full repaint of the page while both decks show a bank of 36 cells with
//   their thumbnails (72 pictures, decoded once and then cached);
// - the latency from a MIDI note injected through the real events plug-in,
//   delivered on a hardware-events thread as the program's polling thread
//   does, to the cell marked on the GUI thread; the budget is one frame,
//   25 ms. Reported as the median (manual time) and the 99th percentile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "EventsServices.h"
#include "InterfaceWorld.h"
#include "PerformanceScene.h"
#include "common/LumivaneApplication.h"
#include "common/ProgramStartup.h"
#include "core/CEffectRegistry.h"
#include "deck/ThumbnailCache.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "model/ControlMapping.h"
#include "model/ControlMappingsGroup.h"
#include "model/Deck.h"
#include "services/HardwareEventsServiceWrapper.h"

namespace {

// The interface tests' home and services, set up outside a test.
class BenchWorld : public InterfaceWorld {
public:
    void TestBody() override {}
    void begin() { SetUp(); }
    void end() {
        PerformanceScene::endPlugins();
        TearDown();
    }
    std::shared_ptr<Application> model() { return application; }
};

const std::vector<std::string> kPatterns = {"plasma.ks", "flames.ks", "colour-wash.ks"};

// Both decks showing a full bank: deck A bank 1, deck B bank 2.
void mapTwoBanks(Application& application) {
    for (int bank = 0; bank < 2; ++bank)
        for (int cell = 0; cell < 36; ++cell) {
            int index = bank * 36 + cell;
            PerformanceScene::addSequence(application, "Scene " + std::to_string(index + 1),
                                          kPatterns[index % kPatterns.size()], index * 47, bank, cell);
        }
}

void BM_PageRepaint(benchmark::State& state) {
    BenchWorld world;
    world.begin();
    {
        mapTwoBanks(*world.model());
        PerformanceScene scene;
        scene.build();
        scene.top->repaint();
        const int decoded = ThumbnailCache::instance().decodeCount();
        for (auto _ : state) scene.top->repaint();
        state.counters["thumbnails_decoded_while_repainting"] = ThumbnailCache::instance().decodeCount() - decoded;
    }
    world.end();
}
BENCHMARK(BM_PageRepaint)->Unit(benchmark::kMillisecond);

void BM_MidiNoteToMarkedCell(benchmark::State& state) {
    BenchWorld world;
    world.begin();
    {
        PerformanceScene::loadPlugins({"events.so"});
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        auto* events = static_cast<EventsService*>(services.getPluginRegistry()->getService(kServiceEvents));
        auto hardware = services.getHardwareEventsService();
        mapTwoBanks(*world.model());
        // Notes 60 and 61 on channel 1 play the first two cells of deck A.
        for (int cell = 0; cell < 2; ++cell)
            world.model()->getDeckA().getDeckCellControlMappings()->getControlMapping(cell).setMappingMidi(
                MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 60 + cell, 0));
        PerformanceScene scene;
        scene.build();
        if (!events || !hardware) {
            state.SkipWithError("the events plug-in is not loaded");
        } else {
            std::vector<double> latencies;
            int next = 0;
            for (auto _ : state) {
                PFSequenceWidget* target = scene.ui.pfDeckABanks->getCell(1, next + 1);
                auto start = std::chrono::steady_clock::now();
                events->PostMIDINote(60 + next, 100, 0);
                std::thread polling([&] { hardware->processEvents(); });
                polling.join();
                while (!target->isSelected()) QCoreApplication::processEvents();
                std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                state.SetIterationTime(elapsed.count());
                latencies.push_back(elapsed.count() * 1000.0);
                // The note off, so that the next press is a press again.
                events->PostMIDINote(60 + next, 0, 0);
                std::thread release([&] { hardware->processEvents(); });
                release.join();
                QCoreApplication::processEvents();
                next = 1 - next;
            }
            std::sort(latencies.begin(), latencies.end());
            if (!latencies.empty()) {
                state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
                state.counters["budget_ms"] = 25.0;
            }
        }
    }
    world.end();
}
BENCHMARK(BM_MidiNoteToMarkedCell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "lumivane-bench-screen-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 2;
    std::ofstream(folder + "/screen.json")
        << R"({ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + folder + "/screen.json").c_str(), 1);
    registerResources();
    int code = 0;
    {
        LumivaneApplication application(argc, argv);
        setApplicationIdentity(application);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return code;
}
