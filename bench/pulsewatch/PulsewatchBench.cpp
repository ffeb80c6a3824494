// The beat tracker on synthesised drums: how many times faster than real time
// it analyses, per input rate and block size, and the slowest single Analyze
// over a programme with a tempo step, as a share of the block's duration.
// The slowest block is taken as the worst over the blocks of each block's
// fastest of several passes, so that a pass preempted by another process
// does not count.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "BeatTracker.h"
#include "TestAudio.h"

namespace {

const TestAudio& drums(int rate) {
    static std::map<int, TestAudio> cache;
    auto found = cache.find(rate);
    if (found == cache.end())
        found = cache.emplace(rate, synthesise(rate, {{Sound::Drums, 140, 15.0}, {Sound::Drums, 100, 15.0}})).first;
    return found->second;
}

void BM_RealTime(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    const TestAudio& audio = drums(rate);
    BeatTracker tracker;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        tracker.Close();
        tracker.Init(rate, 300, 100);
        state.ResumeTiming();
        for (int first = 0; first < audio.frameCount(); first += block)
            benchmark::DoNotOptimize(tracker.Analyze(audio.at(first), std::min(block, audio.frameCount() - first)));
        seconds += audio.seconds();
    }
    state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void BM_WorstBlock(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    const TestAudio& audio = drums(rate);
    constexpr int kPasses = 5;
    const int blocks = (audio.frameCount() + block - 1) / block;
    std::vector<double> fastest(blocks, 1e9);
    for (auto _ : state) {
        for (int pass = 0; pass < kPasses; ++pass) {
            BeatTracker tracker;
            tracker.Init(rate, 300, 100);
            for (int i = 0; i < blocks; ++i) {
                const int first = i * block;
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(tracker.Analyze(audio.at(first), std::min(block, audio.frameCount() - first)));
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                fastest[i] = std::min(fastest[i], took);
            }
        }
    }
    // The first second has no tempo step; every block after it may hold one.
    const int firstStep = static_cast<int>(static_cast<int64_t>(rate) / block);
    const double worst = *std::max_element(fastest.begin() + std::min(firstStep, blocks - 1), fastest.end());
    const double duration = static_cast<double>(block) / rate;
    state.counters["worst_us"] = worst * 1e6;
    state.counters["worst_pct_of_block"] = 100.0 * worst / duration;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int rate : {44100, 48000})
        for (int block : {64, 256, 441, 1023, 4096}) b->Args({rate, block});
}

BENCHMARK(BM_RealTime)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstBlock)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
