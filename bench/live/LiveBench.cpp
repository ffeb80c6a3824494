// The performance output's tick with two decks of four pattern layers each,
// at the output size 400 x 200, through the real blitter plug-in. Reports the
// median and the 99th percentile of the tick against the 25 ms budget of 40
// frames per second. The second argument adds the two preview players, each
// scaling frames through the same blitter on a thread of its own meanwhile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ControllerWorld.h"
#include "controllers/DeckPlaybackController.h"
#include "controllers/PerformanceOutputPlaybackController.h"
#include "controllers/PlaybackEngineThread.h"
#include "core/EventBus.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/DeckCellEvent.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "services/BlitterServiceWrapper.h"

namespace {

// The controller tests' fakes and blitter, set up outside a test.
class LiveBenchWorld : public ControllerTest {
public:
    void TestBody() override {}
    void begin() { SetUp(); }
    void end() { TearDown(); }
    std::shared_ptr<Application> model() { return application; }
};

std::unique_ptr<Sequence> fourLayers(const char* colours[4]) {
    auto sequence = std::make_unique<Sequence>();
    for (int i = 0; i < 4; ++i) {
        auto* layer = new Layer(sequence->getLayerCount());
        auto* element = new PatternFile(std::string("solid-") + colours[i]);
        element->setStartCell(0);
        element->setDurationInCells(4096);
        // Blended layers: the mixer's real work, not plain copies.
        element->getMixingSettings().setCopyMode(i == 0 ? TRANSFERT_COPY : TRANSFERT_ADD);
        layer->addElement(element);
        sequence->addLayer(layer);
    }
    return sequence;
}

void BM_PerformanceTick(benchmark::State& state) {
    LiveBenchWorld world;
    world.begin();
    auto application = world.model();
    const char* a[4] = {"FF0000", "001100", "000022", "330000"};
    const char* b[4] = {"0000FF", "110000", "002200", "000033"};
    auto deckASequence = fourLayers(a);
    auto deckBSequence = fourLayers(b);
    application->getDeckCellSequenceMappings().mapSequence(0, 0, deckASequence.get());
    application->getDeckCellSequenceMappings().mapSequence(0, 1, deckBSequence.get());
    application->setGlobalEffectEnabled(state.range(0) != 0);

    auto clock = std::make_shared<ManualEngineClock>();
    auto performance = std::make_shared<PerformanceOutputPlaybackController>(400, 200);
    performance->setEngineClock(clock);
    auto deckA = std::make_shared<DeckPlaybackController>(DECK_A, 300, 200);
    auto deckB = std::make_shared<DeckPlaybackController>(DECK_B, 300, 200);
    std::vector<std::shared_ptr<EventListener>> listeners{performance, deckA, deckB};
    EventBus& bus = EventBus::Instance();
    for (auto& listener : listeners) bus.addListener(listener);
    bus.postSignal(PerformanceModeEntered);
    bus.postEvent(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_A, 0, 0));
    bus.postEvent(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 0, 1));
    bus.postEvent(std::make_shared<GenericEvent<int>>(CrossfaderChanged, 128));
    clock->waitForSleeps(1);

    // The worker sleeps on the hand-stepped clock; the ticks run here.
    std::shared_ptr<PlaybackEngineThread> engine = performance->getEngine();
    EngineTimer timer(clock);
    for (int i = 0; i < 5; ++i) engine->processTick(timer);

    // The previews scale a full frame down to their size as fast as they can.
    std::atomic<bool> previewsRun{state.range(1) != 0};
    std::atomic<long> previewBlits{0};
    std::vector<std::thread> previews;
    auto blitter = T_StaticSingleton<ServiceManager>::Instance().getBlitterService();
    for (int p = 0; p < (previewsRun ? 2 : 0); ++p) {
        previews.emplace_back([&] {
            CBitMap* frame = AllocBitmap(400, 200, 32, 0);
            CBitMap* preview = AllocBitmap(200, 100, 32, 0);
            CRect from{0, 0, 200, 400}, to{0, 0, 100, 200};
            BlitParameters parameters{};
            parameters.mode = BLIT_OP_COPY;
            parameters.transparency = 255;
            while (previewsRun.load(std::memory_order_relaxed)) {
                if (blitter) blitter->blit(frame, preview, &from, &to, parameters);
                previewBlits.fetch_add(1, std::memory_order_relaxed);
            }
            ReleaseBitmap(preview);
            ReleaseBitmap(frame);
        });
    }

    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->processTick(timer);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["budget_ms"] = 25.0;
    }
    previewsRun.store(false);
    for (std::thread& preview : previews) preview.join();
    if (!previews.empty()) state.counters["preview_blits"] = static_cast<double>(previewBlits.load());

    bus.postSignal(ApplicationClosing);
    for (auto& listener : listeners) bus.removeListener(listener);
    engine.reset();
    performance.reset();
    deckA.reset();
    deckB.reset();
    application->getDeckCellSequenceMappings().mapSequence(0, 0, nullptr);
    application->getDeckCellSequenceMappings().mapSequence(0, 1, nullptr);
    world.end();
}
// Arguments: global effect off/on; preview players blitting alongside off/on.
BENCHMARK(BM_PerformanceTick)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"effect", "previews"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
