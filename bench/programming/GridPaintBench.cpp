// The sequence grid with 8 layers of 500 cues each (4 cells long, 4 apart,
// every second pair sharing a grid column): building the items for it, a
// repaint of the view as it shows on the page, and a paint of the whole scene.

#include <benchmark/benchmark.h>

#include <memory>

#include <QImage>
#include <QPainter>

#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "sequence/SequenceGrid.h"
#include "sequence/SequenceSceneGrid.h"

namespace {

const int kLayers = 8;
const int kCuesPerLayer = 500;

std::unique_ptr<Sequence> bigSequence() {
    auto sequence = std::make_unique<Sequence>();
    sequence->setName("Bench");
    for (int l = 0; l < kLayers; ++l) {
        auto* layer = new Layer(l);
        for (int c = 0; c < kCuesPerLayer; ++c) {
            auto* cue = new PatternFile("p.pat");
            // Odd cues start mid-column so that neighbours share a column.
            cue->setStartCell(c * 8 + (c % 2));
            cue->setDurationInCells(5);
            layer->addElement(cue);
        }
        sequence->addLayer(layer);
    }
    return sequence;
}

struct GridBench {
    GridBench() : sequence(bigSequence()) {
        grid.resize(1400, 380);
        grid.show();
        load();
    }
    void load() { grid.handleEvent(std::make_shared<GenericPEvent<Sequence>>(SequenceSelected, sequence.get())); }
    std::unique_ptr<Sequence> sequence;
    SequenceGrid grid;
};

void BM_LoadSequence(benchmark::State& state) {
    GridBench bench;
    for (auto _ : state) bench.load();
    state.counters["cues"] = kLayers * kCuesPerLayer;
}

void BM_PaintVisibleGrid(benchmark::State& state) {
    GridBench bench;
    QImage image(bench.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bench.grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cues"] = kLayers * kCuesPerLayer;
}

void BM_PaintWholeScene(benchmark::State& state) {
    GridBench bench;
    SequenceSceneGrid* scene = bench.grid.getScene();
    const QRectF all = scene->sceneRect();
    // One pixel per scene pixel would be 160000 wide: drawn at a tenth.
    QImage image(static_cast<int>(all.width() / 10) + 1, static_cast<int>(all.height() / 10) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        scene->render(&painter, QRectF(image.rect()), all);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["items"] = static_cast<double>(scene->items().size());
}

}  // namespace

BENCHMARK(BM_LoadSequence)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintVisibleGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWholeScene)->Unit(benchmark::kMillisecond);
