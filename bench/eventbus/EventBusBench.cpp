/*
 * Measures what the event bus costs to deliver an engine tick to listeners that do nothing: with
 * one reused event, with an event allocated on each post, and with four threads posting to one
 * bus. Each case subscribes its listeners to that single signal and counts one item per delivery.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/EventBus.h"

namespace {

class NullListener : public EventListener {
public:
    // Keeps the delivery from being optimised away.
    void receiveEvent(std::shared_ptr<Event> event) override { benchmark::DoNotOptimize(event.get()); }
};

// One reused event per post, as a frame event's cost is the delivery, not the event.
void BM_PostEvent(benchmark::State& state) {
    EventBus bus;
    Signal signals[] = {EngineTick};
    // Holds the listeners for the whole run.
    std::vector<std::shared_ptr<NullListener>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_shared<NullListener>());
        // The 1 is the number of entries in signals.
        bus.addListener(listeners.back(), 1, signals);
    }
    auto event = std::make_shared<Event>(EngineTick);
    for (auto _ : state) bus.postEvent(event);
    // One item per delivery: 1000 posts to 10 listeners count 10000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["listeners"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PostEvent)->Arg(1)->Arg(10)->Arg(50);

// postSignal allocates its event each time, as most posters do.
void BM_PostSignal(benchmark::State& state) {
    EventBus bus;
    Signal signals[] = {EngineTick};
    std::vector<std::shared_ptr<NullListener>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_shared<NullListener>());
        bus.addListener(listeners.back(), 1, signals);
    }
    for (auto _ : state) bus.postSignal(EngineTick);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostSignal)->Arg(1)->Arg(10)->Arg(50);

// Four threads posting the same signal at once: contention on the list's guard.
void BM_PostEventContended(benchmark::State& state) {
    // Shared by the four threads; only thread 0 builds and deletes them, and the library's
    // barriers at the loop's start and end order that around the other threads' posts.
    static EventBus* bus = nullptr;
    static std::vector<std::shared_ptr<NullListener>>* listeners = nullptr;
    Signal signals[] = {EngineTick};
    if (state.thread_index() == 0) {
        bus = new EventBus;
        listeners = new std::vector<std::shared_ptr<NullListener>>;
        for (int i = 0; i < state.range(0); ++i) {
            listeners->push_back(std::make_shared<NullListener>());
            bus->addListener(listeners->back(), 1, signals);
        }
    }
    // Each thread posts its own event, so only the bus is shared.
    auto event = std::make_shared<Event>(EngineTick);
    for (auto _ : state) bus->postEvent(event);
    if (state.thread_index() == 0) {
        delete bus;
        delete listeners;
    }
}
BENCHMARK(BM_PostEventContended)->Arg(10)->Threads(4);

}  // namespace

BENCHMARK_MAIN();
