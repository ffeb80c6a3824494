// The engine clock on the machine's monotonic clock: mean period and jitter of
// 2000 ticks at 40 frames per second, idle and with four busy threads beside it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "controllers/PlaybackController.h"

namespace {

// 2000 periods need 2001 stamps, so recording stops once the count passes this.
const int kTicks = 2000;

// Notes the time of every tick and says when enough have come.
class TimingController : public PlaybackController {
public:
    // Reserving past the 2001 stamps keeps reallocation out of the tick path.
    TimingController() : PlaybackController(40, 20, 0, -1) { stamps.reserve(kTicks + 16); }
    // Stops the engine thread before the mutex and stamps are destroyed, so no late tick touches
    // them.
    ~TimingController() override { stopEngineThread(); }

    void handleFrame(std::shared_ptr<Frame>) override {
        auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> guard(mutex);
        if (static_cast<int>(stamps.size()) <= kTicks) stamps.push_back(now);
        // Once enough stamps are in, later ticks add none but still notify.
        if (static_cast<int>(stamps.size()) > kTicks) enough.notify_all();
    }

    std::vector<std::chrono::steady_clock::time_point> waitForTicks() {
        std::unique_lock<std::mutex> guard(mutex);
        // The predicate also covers ticks that all came before the wait began.
        enough.wait(guard, [&] { return static_cast<int>(stamps.size()) > kTicks; });
        return stamps;
    }

private:
    std::mutex mutex;
    std::condition_variable enough;
    std::vector<std::chrono::steady_clock::time_point> stamps;
};

void measure(benchmark::State& state, int busyThreads) {
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> busy;
        for (int i = 0; i < busyThreads; ++i)
            busy.emplace_back([&] {
                // Volatile keeps the compiler from removing the busy loop.
                volatile double sink = 1.0;
                while (!stop.load(std::memory_order_relaxed)) sink = std::sqrt(sink + 1.0);
            });
        // Built after the busy threads start, so the load is there from the first tick.
        TimingController controller;
        controller.getPlaybackAttributes()->setFramerate(40);
        controller.startEngineThread(true);
        auto stamps = controller.waitForTicks();
        // The engine stops before the busy threads do, so every recorded tick ran under the load.
        controller.stopEngineThread();
        stop = true;
        for (auto& thread : busy) thread.join();

        std::vector<double> periods;
        for (size_t i = 1; i < stamps.size(); ++i)
            periods.push_back(std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count());
        double mean = 0.0;
        for (double p : periods) mean += p;
        mean /= static_cast<double>(periods.size());
        double variance = 0.0;
        double worst = 0.0;
        for (double p : periods) {
            variance += (p - mean) * (p - mean);
            // 25 ms is the period at 40 frames per second.
            worst = std::max(worst, std::fabs(p - 25.0));
        }
        double total = std::chrono::duration<double, std::milli>(stamps.back() - stamps.front()).count();
        state.counters["mean_period_ms"] = mean;
        // Population standard deviation of the periods around their mean.
        state.counters["jitter_ms"] = std::sqrt(variance / static_cast<double>(periods.size()));
        state.counters["worst_deviation_ms"] = worst;
        // The stamps' span is the sum of the periods, so this is the count times the mean's
        // excess: a mean of 25.006 ms over 2000 periods gives 12 ms.
        state.counters["drift_ms"] = total - 25.0 * static_cast<double>(periods.size());
    }
}

void BM_EngineClockIdle(benchmark::State& state) { measure(state, 0); }
void BM_EngineClockFourBusyThreads(benchmark::State& state) { measure(state, 4); }

}  // namespace

// One iteration already takes about 50 s of ticks; real time is measured because the benchmark
// thread mostly waits.
BENCHMARK(BM_EngineClockIdle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineClockFourBusyThreads)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
