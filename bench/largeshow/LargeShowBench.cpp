// The show of a large installation opened by the program as its main runs it:
// the full node table with every window mapped, 256 zones, 50 sequences and an
// active sequence of 3,000 videos, still images and patterns (and the same at
// a quarter, and an empty project to compare with). Each case is one start of
// the program in a process of its own, on the offscreen platform at
// 1920x1080, in a fresh home. Reported:
//   open_s              start until the window is shown, the project loaded
//                       and a first frame of it is out (the benchmark's time)
//   rss_open_MB         resident memory a few seconds after the open
//   rss_played_MB       resident memory once every visual of the active
//                       sequence has played: the programming output plays it
//                       and is moved along it cell by cell as the sequence
//                       cursor moves it
//   idle_core_pct       CPU use while nothing plays, percent of one core
//   idle_over_empty_pct the same less the empty project's
// A second case opens the largest sequence the sequence reader accepts made
// of pattern visuals only (the shipped patterns in turn, as many as the
// writer puts within its file size), and a quarter of it, in a project that
// holds little else; reported as above, with
//   visuals             the pattern visuals of the active sequence
// Run inside a network namespace of its own:
//   unshare -n -- bash -c 'ip link set lo up; build/bench/bench_largeshow'

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "LargeShow.h"
#include "ProgramProcess.h"
#include "TempHome.h"
#include "common/ProgramStartup.h"
#include "common/TerminationSignalWatcher.h"
#include "core/Event.h"
#include "core/EventBus.h"
#include "core/EventListener.h"
#include "core/FileSystemServiceImpl.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "persistence/SequencePersister.h"
#include "playback/FrameReadyEvent.h"
#include "preview/VideoControls.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Bounds of the waits; a loaded machine takes many times an idle one's.
const int kOpenLimitMs = 900000;
const int kSettleMs = 3000;
const int kIdleMs = 10000;
const int kSeekLimitMs = 5000;
// The output stops being moved along after so many cells it did not show.
const int kMissedCellsLimit = 5;
const int kChildLimitSeconds = 3600;

struct Figures {
    double openSeconds = -1;
    double rssOpenMB = -1;
    double rssPlayedMB = -1;
    double idleCorePercent = -1;
    int cellsReached = -1;
    int visuals = 0;
    char error[256] = {};
};

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// When the project was loaded and its first frame came out, and the last
// cell the programming output showed.
class OpenWatch : public EventListener {
public:
    void receiveEvent(std::shared_ptr<Event> event) override {
        const Signal signal = event->getSignal();
        const auto now = Clock::now().time_since_epoch().count();
        if (signal == ProjectLoaded) {
            loaded.store(now);
            return;
        }
        if (loaded.load() == 0) return;
        long long none = 0;
        framed.compare_exchange_strong(none, now);
        if (signal == OutputPreviewFrame)
            if (auto frame = std::dynamic_pointer_cast<FrameReadyEvent>(event)) lastCell.store(frame->getPositionCell());
    }
    std::atomic<long long> loaded{0};
    std::atomic<long long> framed{0};
    std::atomic<int> lastCell{-1};
};

Signal gWatched[] = {ProjectLoaded, MappingPreviewFrame, OutputPreviewFrame, DeckPreviewFrame, MappingOutputFrame};

void fail(Figures& figures, const std::string& why) {
    std::snprintf(figures.error, sizeof figures.error, "%s", why.c_str());
}

// Plays the active sequence in the programming output and moves it along
// every cell where a visual starts.
void playEverything(QWidget& window, OpenWatch& watch, int lastCell, Figures& figures) {
    auto* mode = window.findChild<QAction*>("actionProgrammingMode");
    auto* transport = window.findChild<VideoControls*>("pmOutputPreviewControls");
    if (!mode || !transport) return fail(figures, "the form has no programming mode or output transport");
    mode->trigger();
    QTest::qWait(1000);
    QTest::mouseClick(transport->getPlayButton(), Qt::LeftButton);
    EventBus& bus = T_StaticSingleton<EventBus>::Instance();
    bus.postEvent(std::make_shared<Event>(OutputPreviewSeekStart));
    int reached = -1, missed = 0;
    for (int cell = 0; cell <= lastCell && missed < kMissedCellsLimit; cell += LargeShow::kCellsPerVisual) {
        bus.postEvent(std::make_shared<GenericEvent<int>>(OutputPreviewSeek, cell));
        if (QTest::qWaitFor([&] { return watch.lastCell.load() >= cell; }, kSeekLimitMs))
            reached = cell, missed = 0;
        else
            ++missed;
    }
    bus.postEvent(std::make_shared<Event>(OutputPreviewSeekEnd));
    QTest::mouseClick(transport->getStopButton(), Qt::LeftButton);
    figures.cellsReached = reached;
}

// The pattern visuals of the shipped patterns in turn, the n-th on layer
// n % 8 and starting where the one before it on that layer ends, as the
// large show lays out its active sequence.
std::unique_ptr<Sequence> patternSequence(int visuals, const std::vector<std::string>& patterns) {
    auto sequence = std::make_unique<Sequence>();
    sequence->setName(LargeShow::kActiveSequence);
    for (int index = 0; index < LargeShow::kActiveLayers; ++index) {
        auto* layer = new Layer(index);
        layer->setEnabled(true);
        sequence->addLayer(layer);
    }
    for (int n = 0; n < visuals; ++n) {
        auto* visual = new PatternFile(patterns[static_cast<size_t>(n) % patterns.size()]);
        visual->setStartCell(n / LargeShow::kActiveLayers * LargeShow::kCellsPerVisual);
        visual->setDurationInCells(LargeShow::kCellsPerVisual);
        sequence->getLayer(n % LargeShow::kActiveLayers)->addElement(visual);
    }
    return sequence;
}

// Whether the sequence writer saves that many pattern visuals within the
// size the reader takes.
bool patternsFit(const std::string& path, int visuals, const std::vector<std::string>& patterns) {
    std::unique_ptr<Sequence> sequence = patternSequence(visuals, patterns);
    return SequencePersister(path, fs::path(path).filename().string()).persistSequence(sequence.get());
}

// Writes the active sequence as the writer writes the largest sequence of
// pattern visuals the reader accepts (or the given share of it); the number
// of visuals, 0 when none could be written.
int writePatternSequence(const std::string& home, double share) {
    std::vector<std::string> patterns;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(LargeShowSources::fromBuild().patternsFolder, ec))
        if (entry.path().extension() == ".ks") patterns.push_back(entry.path().filename().string());
    std::sort(patterns.begin(), patterns.end());
    if (patterns.empty()) return 0;
    const std::string path =
        LargeShow::projectFolder(home) + "Sequences/" + std::string(LargeShow::kActiveSequence) + ".sxml";
    // The most visuals written within the size, found by halving.
    int fits = 0, past = 1;
    while (patternsFit(path, past, patterns)) fits = past, past *= 2;
    while (past - fits > 1) {
        const int middle = fits + (past - fits) / 2;
        (patternsFit(path, middle, patterns) ? fits : past) = middle;
    }
    const int visuals = std::max(1, static_cast<int>(std::lround(fits * share)));
    return patternsFit(path, visuals, patterns) ? visuals : 0;
}

// What a start opens: the large show at a scale (0: an empty project), or
// the largest pattern sequence at a share.
struct Case {
    double scale = 0;
    double patternShare = 0;
};

// One start of the program in this (forked) process; the figures are written to the pipe.
[[noreturn]] void runOnce(const Case& what, int pipe) {
    const double scale = what.scale;
    Figures figures;
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
    }
    {
        TempHome home;
        ProgramProcess::useOffscreenScreen(home.path());
        LargeShowSize size = LargeShowSize::scaled(scale);
        if (what.patternShare > 0) {
            // Little beside the active sequence: one node, zone and sequence.
            size = LargeShowSize::scaled(0);
            size.outputsPerNode = 1;
            size.visualsPerSequence = 3;
        }
        std::string written;
        if (scale > 0 || what.patternShare > 0)
            written = LargeShow::write(home.path(), size, LargeShowSources::fromBuild());
        if (written.empty() && what.patternShare > 0) {
            figures.visuals = writePatternSequence(home.path(), what.patternShare);
            if (figures.visuals == 0) written = "no pattern sequence could be written";
        }
        const int lastCell = what.patternShare > 0
                                 ? (figures.visuals - 1) / LargeShow::kActiveLayers * LargeShow::kCellsPerVisual
                                 : LargeShow::lastActiveStartCell(size);
        if (!written.empty()) {
            fail(figures, "the show was not laid out: " + written);
        } else {
            TerminationSignalWatcher::install();
            FileSystemServiceImpl::setAppPathForTesting(LUMIVANE_PROGRAM);
            auto watch = std::make_shared<OpenWatch>();
            T_StaticSingleton<EventBus>::Instance().addListener(watch, static_cast<int>(std::size(gWatched)), gWatched);
            std::string program = LUMIVANE_PROGRAM;
            char* argv[] = {program.data(), nullptr};
            const auto started = Clock::now();
            runProgram(1, argv, "bench", "", [&](QWidget& window) {
                const auto shown = Clock::now();
                if (!QTest::qWaitFor([&] { return watch->framed.load() != 0; }, kOpenLimitMs)) {
                    fail(figures, "the project was not loaded or showed no frame");
                } else {
                    const auto framed = Clock::time_point(Clock::duration(watch->framed.load()));
                    figures.openSeconds = seconds(std::max(shown, framed) - started);
                    QTest::qWait(kSettleMs);
                    figures.rssOpenMB = ProgramProcess::residentMB();
                    const double cpu = cpuSeconds();
                    const auto idleFrom = Clock::now();
                    QTest::qWait(kIdleMs);
                    figures.idleCorePercent = 100.0 * (cpuSeconds() - cpu) / seconds(Clock::now() - idleFrom);
                    if (scale > 0 || what.patternShare > 0) {
                        playEverything(window, *watch, lastCell, figures);
                        QTest::qWait(kSettleMs);
                        figures.rssPlayedMB = ProgramProcess::residentMB();
                    }
                }
                window.close();
            });
        }
    }
    (void)!::write(pipe, &figures, sizeof figures);
    ::_exit(0);
}

Figures startProgram(const Case& what) {
    Figures figures;
    int pipes[2];
    if (::pipe(pipes) != 0) {
        fail(figures, "no pipe");
        return figures;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipes[0]);
        runOnce(what, pipes[1]);
    }
    ::close(pipes[1]);
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(kChildLimitSeconds);
    while (child > 0 && ::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (::read(pipes[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures))
        fail(figures, "the program's process ended with status " + std::to_string(status) + " and no figures");
    ::close(pipes[0]);
    return figures;
}

double gEmptyIdle = -1;

// Starts the program on the case and reports the figures every case has;
// false, with the benchmark skipped, when the run failed.
bool openOnce(benchmark::State& state, const Case& what, Figures& figures) {
    figures = startProgram(what);
    if (figures.error[0]) {
        state.SkipWithError(figures.error);
        return false;
    }
    state.SetIterationTime(figures.openSeconds);
    state.counters["open_s"] = figures.openSeconds;
    state.counters["rss_open_MB"] = figures.rssOpenMB;
    state.counters["idle_core_pct"] = figures.idleCorePercent;
    return true;
}

// range(0): the show's size in percent of the full one; 0 is an empty project.
void BM_OpenLargeShow(benchmark::State& state) {
    const double scale = state.range(0) / 100.0;
    for (auto _ : state) {
        Figures figures;
        if (!openOnce(state, Case{scale, 0}, figures)) return;
        if (scale == 0) gEmptyIdle = figures.idleCorePercent;
        if (scale > 0) {
            state.counters["rss_played_MB"] = figures.rssPlayedMB;
            state.counters["last_cell_shown"] = figures.cellsReached;
            if (gEmptyIdle >= 0) state.counters["idle_over_empty_pct"] = figures.idleCorePercent - gEmptyIdle;
        }
    }
    state.SetLabel(scale == 0 ? "empty project" : scale < 1 ? "quarter show" : "full show");
}

// range(0): the share of the largest pattern sequence, in percent.
void BM_OpenPatternSequence(benchmark::State& state) {
    const double share = state.range(0) / 100.0;
    for (auto _ : state) {
        Figures figures;
        if (!openOnce(state, Case{0, share}, figures)) return;
        state.counters["visuals"] = figures.visuals;
        state.counters["rss_played_MB"] = figures.rssPlayedMB;
        state.counters["last_cell_shown"] = figures.cellsReached;
    }
    state.SetLabel(share < 1 ? "quarter of the largest pattern sequence" : "largest pattern sequence");
}

}  // namespace

BENCHMARK(BM_OpenPatternSequence)->Arg(25)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_OpenLargeShow)->Arg(0)->Arg(25)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
