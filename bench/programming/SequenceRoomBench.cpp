// The check an edit of the largest sequence passes before it is made: a cue
// moved to a later cell writes a longer number, so the whole sequence is
// measured as its writer would write it. range(0): the visuals.
//
//   build/bench/bench_sequence_room

#include <benchmark/benchmark.h>

#include <memory>

#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "persistence/SequenceFileRoom.h"

namespace {

void BM_EditOfTheLargestSequence(benchmark::State& state) {
    const long visuals = state.range(0);
    Sequence sequence;
    for (int i = 0; i < 8; ++i) sequence.addLayer(new Layer(i));
    for (long i = 0; i < visuals; ++i) {
        auto* pattern = new PatternFile("Rainbow.pat");
        pattern->setStartCell(static_cast<int>(i / 8));
        pattern->setDurationInCells(1);
        pattern->getPatternSettings().setColorsNumberSupported(10);
        pattern->getPatternSettings().setColors(std::vector<int>(10, 0xffffff));
        sequence.getLayer(static_cast<int>(i % 8))->addElement(pattern);
    }
    VisualPositionElement* moved = sequence.getLayer(0)->getVisualElement(0);
    std::unique_ptr<VisualPositionElement> later(moved->clone());
    later->setStartCell(99999);
    SequenceFileRoom room;
    for (auto _ : state) benchmark::DoNotOptimize(room.fits(sequence, {later.get()}, {moved}));
    state.counters["visuals"] = static_cast<double>(visuals);
}

}  // namespace

// The largest sequence of pattern visuals the reader takes, and a quarter.
BENCHMARK(BM_EditOfTheLargestSequence)->Arg(8667)->Arg(34666)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
