// The check an edit of the largest sequence passes before it is made: a cue
// moved to a later cell writes a longer number, so the whole sequence is
// measured as its writer would write it. range(0): the visuals. Far from the
// limit the lines around the visuals are reckoned; within a few hundred bytes
// of it (one pattern's text takes up the room) the whole text is counted, as
// the reader counts such a file.
//
//   build/bench/bench_sequence_room

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "persistence/SequenceFileRoom.h"
#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"

namespace {

std::unique_ptr<Sequence> largest(long visuals) {
    auto sequence = std::make_unique<Sequence>();
    for (int i = 0; i < 8; ++i) sequence->addLayer(new Layer(i));
    for (long i = 0; i < visuals; ++i) {
        auto* pattern = new PatternFile("Rainbow.pat");
        pattern->setStartCell(static_cast<int>(i / 8));
        pattern->setDurationInCells(1);
        pattern->getPatternSettings().setColorsNumberSupported(10);
        pattern->getPatternSettings().setColors(std::vector<int>(10, 0xffffff));
        sequence->getLayer(static_cast<int>(i % 8))->addElement(pattern);
    }
    return sequence;
}

void editOf(benchmark::State& state, Sequence& sequence) {
    VisualPositionElement* moved = sequence.getLayer(0)->getVisualElement(0);
    std::unique_ptr<VisualPositionElement> later(moved->clone());
    later->setStartCell(99999);
    SequenceFileRoom room;
    for (auto _ : state) benchmark::DoNotOptimize(room.fits(sequence, {later.get()}, {moved}));
    state.counters["visuals"] = static_cast<double>(state.range(0));
}

void BM_EditOfTheLargestSequence(benchmark::State& state) {
    std::unique_ptr<Sequence> sequence = largest(state.range(0));
    editOf(state, *sequence);
}

void BM_EditNearTheLimit(benchmark::State& state) {
    std::unique_ptr<Sequence> sequence = largest(state.range(0));
    // The last visual's text leaves the file 100 bytes of room: the edit
    // takes 4 and is admitted on the count of the whole text.
    auto* filler = static_cast<PatternFile*>(sequence->getLayer(7)->getVisualElement(0));
    filler->getPatternSettings().setTextSupported(true);
    const long written = SequencePersister("", "").writtenSize(sequence.get());
    if (written + 100 > kMaxSequenceFileSize) {
        state.SkipWithError("the visuals alone leave less than 100 bytes");
        return;
    }
    filler->getPatternSettings().setText(std::string(kMaxSequenceFileSize - written - 100, 'x'));
    editOf(state, *sequence);
}

}  // namespace

// The largest sequence of pattern visuals the reader takes (within two of
// them: about 660 bytes each), and a quarter.
BENCHMARK(BM_EditOfTheLargestSequence)->Arg(6335)->Arg(25340)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditNearTheLimit)->Arg(6335)->Arg(25340)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
