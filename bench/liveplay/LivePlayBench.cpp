// Live play as an installation runs it for days, compressed: the program as
// its main runs it, on the offscreen platform at 1920x1080 in a fresh home,
// with a generated show whose two deck banks hold 72 sequences of pattern
// visuals (four layers each). In performance mode it plays 500 cycles, each
// posting the events the window's own controls post:
//   20 cell presses and releases, the decks in turn, on random cells of the
//   bank each deck shows;
//   a bank switch of one deck;
//   a cross-fader move;
//   a pause and a play of one deck;
//   a switch to the programming mode and back, each waiting for the output
//   of the mode it enters.
// Qt's thread pool lets its idle threads go after 300 ms rather than 30 s, so
// that they come and go with each cycle as they do at a show's pace.
// Reported:
//   rss_c10_MB, rss_c400_MB, rss_c500_MB   resident memory after those cycles
//   growth_400_500_MB, growth_10_500_MB    the differences
//   in_use_c10_MB, in_use_c400_MB, in_use_c500_MB
//                                          what the heap has handed out and
//                                          not been given back then: growth
//                                          here is memory the program keeps,
//                                          growth of the resident memory alone
//                                          is the heap keeping what was freed
//   arenas_c500                            the heap's arenas at the end
//   threads_c10, threads_c500              threads of the process then
//   mean_gap_ms, longest_gap_ms            between two output frames (the
//                                          LED output of the mode being played;
//                                          the gap of a mode switch is not
//                                          counted), from cycle 10 on
//   gaps_over_50ms                         how many gaps were longer than 50 ms
//   cycles_s                               seconds the 500 cycles took
//   cells_triggered                        presses the decks took as triggers
// The cycle count can be lowered for a quick look with
// LUMIVANE_LIVEPLAY_CYCLES (at least 11). Run inside a network namespace of
// its own:
//   unshare -n -- bash -c 'ip link set lo up; build/bench/bench_liveplay'
// The program runs in the benchmark's own process, so a heap profiler run on
// the benchmark sees it: heaptrack build/bench/bench_liveplay.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include <QTest>
#include <QThreadPool>
#include <QWidget>

#include "LargeShow.h"
#include "ProgramProcess.h"
#include "TempHome.h"
#include "common/ProgramStartup.h"
#include "common/TerminationSignalWatcher.h"
#include "controllers/ControllerEvents.h"
#include "controllers/PlayStates.h"
#include "core/Event.h"
#include "core/EventBus.h"
#include "core/EventListener.h"
#include "core/FileSystemServiceImpl.h"
#include "core/MemoryArenas.h"
#include "model/DeckCellEvent.h"

using Clock = std::chrono::steady_clock;

namespace {

const int kCycles = 500;
const int kFirstMeasuredCycle = 10;
const int kMiddleMeasuredCycle = 400;
const int kPressesPerCycle = 20;
const int kCellsPerBank = 36;
const int kBanks = 2;
// A press is held for one frame at 40 frames a second, and the next follows a frame later.
const int kHoldMs = 25;
const int kBetweenMs = 25;
const int kPausedMs = 100;
const int kCrossfaderEnd = 255;
// Bounds of the waits; a loaded machine takes many times an idle one's.
const int kOpenLimitMs = 300000;
const int kModeLimitMs = 20000;
const int kSettleMs = 3000;
const double kLongGapMs = 50;
// A show plays such a cycle in about half a minute, and Qt's pool lets a
// thread go after 30 s idle: its threads come and go with every cycle. The
// benchmark plays a cycle in under two seconds, so its pool lets them go
// after 300 ms.
const int kPoolIdleMs = 300;
const int kModeProgramming = 1;
const int kModePerformance = 2;

struct Figures {
    double rss[3] = {-1, -1, -1};  // after the first measured, the middle and the last cycle
    double inUse[3] = {-1, -1, -1};
    int arenas = -1;
    int threads[2] = {-1, -1};     // after the first measured and the last cycle
    double meanGapMs = -1;
    double longestGapMs = -1;
    long longGaps = 0;
    double cyclesSeconds = -1;
    long triggered = 0;
    std::string error;
};

// The project's load and the frames of the LED output of whichever mode plays.
class OutputWatch : public EventListener {
public:
    void receiveEvent(std::shared_ptr<Event> event) override {
        const Signal signal = event->getSignal();
        if (signal == ProjectLoaded) {
            loaded = true;
            return;
        }
        if (signal == DeckCellTriggered) {
            ++triggered;
            return;
        }
        const auto now = Clock::now();
        std::lock_guard<std::mutex> guard(mutex);
        (signal == PerformanceOutputFrame ? performanceFrames : programmingFrames)++;
        if (counting && last != Clock::time_point()) {
            const double gap = std::chrono::duration<double, std::milli>(now - last).count();
            gaps += 1;
            gapSum += gap;
            longest = std::max(longest, gap);
            if (gap > kLongGapMs) ++longGaps;
        }
        last = now;
    }

    // The next frame starts a new run: the gap of a mode switch is not a frame's.
    void breakRun() {
        std::lock_guard<std::mutex> guard(mutex);
        last = Clock::time_point();
    }
    void startCounting() {
        std::lock_guard<std::mutex> guard(mutex);
        counting = true;
        gaps = 0;
        gapSum = longest = 0;
        longGaps = 0;
    }
    long frames(Signal signal) {
        std::lock_guard<std::mutex> guard(mutex);
        return signal == PerformanceOutputFrame ? performanceFrames : programmingFrames;
    }
    void report(Figures& figures) {
        std::lock_guard<std::mutex> guard(mutex);
        figures.meanGapMs = gaps ? gapSum / gaps : -1;
        figures.longestGapMs = gaps ? longest : -1;
        figures.longGaps = longGaps;
    }

    std::atomic<bool> loaded{false};
    std::atomic<long> triggered{0};

private:
    std::mutex mutex;
    Clock::time_point last;
    bool counting = false;
    long performanceFrames = 0, programmingFrames = 0;
    long gaps = 0, longGaps = 0;
    double gapSum = 0, longest = 0;
};

Signal gWatched[] = {ProjectLoaded, DeckCellTriggered, OutputPreviewFrame, PerformanceOutputFrame};

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// What the heap has handed out and not been given back, in MiB.
double heapInUseMB() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// Resident memory and the heap in use now, into slot n of the figures.
void measure(Figures& figures, int n) {
    figures.rss[n] = ProgramProcess::residentMB();
    figures.inUse[n] = heapInUseMB();
}

// Switches the mode as the toolbar's actions do and waits for the output of
// the mode entered; false when none came.
bool switchMode(OutputWatch& watch, int mode) {
    const Signal output = mode == kModePerformance ? PerformanceOutputFrame : OutputPreviewFrame;
    watch.breakRun();
    const long before = watch.frames(output);
    bus().postEvent(std::make_shared<GenericEvent<int>>(SwitchApplicationMode, mode));
    // A frame already on its way may have been made before the switch: a second one is the new mode's.
    return QTest::qWaitFor([&] { return watch.frames(output) > before + 1; }, kModeLimitMs);
}

void postCell(Signal signal, int deck, int bank, int cell) {
    bus().postEvent(std::make_shared<DeckCellEvent>(signal, static_cast<DeckID>(deck), bank, cell));
}

// One cycle of live play; false with the reason when a mode switch showed no output.
bool playCycle(OutputWatch& watch, int cycle, std::mt19937& random, int (&bank)[2], std::string& error) {
    std::uniform_int_distribution<int> anyCell(0, kCellsPerBank - 1);
    for (int press = 0; press < kPressesPerCycle; ++press) {
        const int deck = press % 2, cell = anyCell(random);
        postCell(SelectDeckCell, deck, bank[deck], cell);
        QTest::qWait(kHoldMs);
        postCell(DeselectDeckCell, deck, bank[deck], cell);
        QTest::qWait(kBetweenMs);
    }
    const int deck = cycle % 2;
    bank[deck] = (bank[deck] + 1) % kBanks;
    bus().postEvent(ControllerEvents::forComponent(std::make_shared<GenericEvent<int>>(DeckBankChanged, bank[deck]), deck));
    bus().postEvent(std::make_shared<GenericEvent<int>>(CrossfaderChanged, (cycle * 37) % (kCrossfaderEnd + 1)));
    QTest::qWait(kBetweenMs);
    using PlayCommand = GenericPairEvent<PlayStates, short>;
    bus().postEvent(ControllerEvents::forComponent(std::make_shared<PlayCommand>(DeckPreviewPlayCommand, PLAY_STATE_PAUSE, -1), deck));
    QTest::qWait(kPausedMs);
    bus().postEvent(ControllerEvents::forComponent(std::make_shared<PlayCommand>(DeckPreviewPlayCommand, PLAY_STATE_LOOP, -1), deck));
    if (!switchMode(watch, kModeProgramming)) error = "the programming output showed no frame";
    else if (!switchMode(watch, kModePerformance)) error = "the performance output showed no frame";
    return error.empty();
}

int cyclesToRun() {
    const char* asked = std::getenv("LUMIVANE_LIVEPLAY_CYCLES");
    const int cycles = asked ? std::atoi(asked) : kCycles;
    return std::clamp(cycles, kFirstMeasuredCycle + 1, kCycles);
}

// The show: two nodes, a few zones, both banks full of pattern sequences.
std::string writeShow(const std::string& home) {
    LargeShowSize size;
    size.nodes = 2;
    size.outputsPerNode = 8;
    size.zones = 4;
    size.sequences = kBanks * kCellsPerBank;
    size.visualsPerSequence = 16;
    size.patternSequences = true;
    size.videoVisuals = size.imageVisuals = 0;
    size.patternVisuals = 16;
    size.videoFiles = size.imageFiles = 0;
    return LargeShow::write(home, size, LargeShowSources::fromBuild());
}

void runProgramLive(Figures& figures) {
    TempHome home;
    ProgramProcess::useOffscreenScreen(home.path());
    figures.error = writeShow(home.path());
    if (!figures.error.empty()) return;
    TerminationSignalWatcher::install();
    FileSystemServiceImpl::setAppPathForTesting(LUMIVANE_PROGRAM);
    auto watch = std::make_shared<OutputWatch>();
    bus().addListener(watch, static_cast<int>(std::size(gWatched)), gWatched);
    const int cycles = cyclesToRun();
    std::string program = LUMIVANE_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    runProgram(1, argv, "bench", "", [&](QWidget& window) {
        QThreadPool::globalInstance()->setExpiryTimeout(kPoolIdleMs);
        if (!QTest::qWaitFor([&] { return watch->loaded.load(); }, kOpenLimitMs)) {
            figures.error = "the project was not loaded";
        } else if (!switchMode(*watch, kModePerformance)) {
            figures.error = "the performance output showed no frame";
        } else {
            QTest::qWait(kSettleMs);
            std::mt19937 random(20261215);
            int bank[2] = {0, 0};
            const auto started = Clock::now();
            for (int cycle = 1; cycle <= cycles && figures.error.empty(); ++cycle) {
                playCycle(*watch, cycle, random, bank, figures.error);
                if (cycle == kFirstMeasuredCycle) {
                    measure(figures, 0);
                    figures.threads[0] = ProgramProcess::threads();
                    watch->startCounting();
                }
                if (cycle == std::min(kMiddleMeasuredCycle, cycles - 1)) measure(figures, 1);
            }
            figures.cyclesSeconds = std::chrono::duration<double>(Clock::now() - started).count();
            measure(figures, 2);
            figures.threads[1] = ProgramProcess::threads();
            figures.arenas = MemoryArenas::count();
            watch->report(figures);
            figures.triggered = watch->triggered.load();
        }
        window.close();
    });
    bus().removeListener(watch);
}

void BM_LivePlay(benchmark::State& state) {
    for (auto _ : state) {
        Figures figures;
        // The program's console lines would bury the report.
        std::fflush(stdout);
        const int savedOut = ::dup(STDOUT_FILENO);
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
        runProgramLive(figures);
        std::fflush(stdout);
        if (savedOut >= 0) ::dup2(savedOut, STDOUT_FILENO);
        for (int descriptor : {savedOut, quiet})
            if (descriptor >= 0) ::close(descriptor);
        if (!figures.error.empty()) {
            state.SkipWithError(figures.error.c_str());
            return;
        }
        state.SetIterationTime(figures.cyclesSeconds);
        state.counters["rss_c10_MB"] = figures.rss[0];
        state.counters["rss_c400_MB"] = figures.rss[1];
        state.counters["rss_c500_MB"] = figures.rss[2];
        state.counters["growth_400_500_MB"] = figures.rss[2] - figures.rss[1];
        state.counters["growth_10_500_MB"] = figures.rss[2] - figures.rss[0];
        state.counters["in_use_c10_MB"] = figures.inUse[0];
        state.counters["in_use_c400_MB"] = figures.inUse[1];
        state.counters["in_use_c500_MB"] = figures.inUse[2];
        state.counters["arenas_c500"] = figures.arenas;
        state.counters["threads_c10"] = figures.threads[0];
        state.counters["threads_c500"] = figures.threads[1];
        state.counters["mean_gap_ms"] = figures.meanGapMs;
        state.counters["longest_gap_ms"] = figures.longestGapMs;
        state.counters["gaps_over_50ms"] = static_cast<double>(figures.longGaps);
        state.counters["cycles_s"] = figures.cyclesSeconds;
        state.counters["cells_triggered"] = static_cast<double>(figures.triggered);
    }
    state.SetLabel(std::to_string(cyclesToRun()) + " cycles of live play");
}

}  // namespace

BENCHMARK(BM_LivePlay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
