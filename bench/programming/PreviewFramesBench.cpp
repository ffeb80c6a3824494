// A preview's frames as an engine posts them: 300 x 200 pixels, 40 a second,
// from a thread of its own, through the player to a shown surface while the
// GUI thread runs its event loop. The argument stalls the GUI thread for that
// many milliseconds every tenth frame, as a busy page would. Reported: the
// share of frames painted, the delay from post to paint (median, 99th
// percentile, worst) and the most frames ever waiting for the GUI thread,
// which must stay bounded however long the stalls: the GUI never falls
// behind, it skips. Also the cost of one frame on each side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QWidget>

#include "core/EventBus.h"
#include "playback/FrameReadyEvent.h"
#include "preview/VideoPlayer.h"
#include "preview/VideoPlayerEventListener.h"
#include "preview/VideoSurface.h"
#include "preview/VideoSurfaceArea.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kWidth = 300;
const int kHeight = 200;
const int kFrames = 120;
const auto kPeriod = std::chrono::milliseconds(25);

// A frame whose first pixel carries its number.
std::shared_ptr<CBitMap> numberedFrame(uint32_t number) {
    auto* pixels = new uint32_t[kWidth * kHeight];
    std::fill(pixels, pixels + kWidth * kHeight, 0xFF336699u);
    pixels[0] = 0xFF000000u | number;
    auto* bitmap = new CBitMap();
    std::memset(bitmap, 0, sizeof(CBitMap));
    bitmap->data = pixels;
    bitmap->bitsPerPixel = 32;
    bitmap->pixelFormat = 3;
    bitmap->rowBytes = kWidth * 4;
    bitmap->bounds = CRect{0, 0, kHeight, kWidth};
    return std::shared_ptr<CBitMap>(bitmap, [](CBitMap* b) {
        delete[] static_cast<uint32_t*>(b->data);
        delete b;
    });
}

struct PreviewWorld {
    PreviewWorld() {
        area = new VideoSurfaceArea(&window);
        area->setFixedSize(kWidth + 6, kHeight + 6);
        surface = new VideoSurface(area);
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        player = std::make_unique<VideoPlayer>(area, surface, nullptr, nullptr, nullptr, -1);
        player->setFrameReadySignal(OutputPreviewFrame);
        Signal delivered[] = {OutputPreviewFrame};
        T_StaticSingleton<EventBus>::Instance().addListener(player->getEventListener(), 1, delivered);
    }
    QWidget window;
    VideoSurfaceArea* area;
    VideoSurface* surface;
    std::unique_ptr<VideoPlayer> player;
};

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
}

void BM_FramesAt40PerSecond(benchmark::State& state) {
    const auto stall = std::chrono::milliseconds(state.range(0));
    PreviewWorld world;
    std::vector<Clock::time_point> posted(kFrames + 1);
    std::vector<double> delays;
    int painted = 0;
    int mostWaiting = 0;
    QObject::connect(world.surface, &VideoSurface::invokeRedraw, &world.window,
                     [&](QImage image, int, int) {
                         const uint32_t number = image.pixel(0, 0) & 0xFFFFFF;
                         if (number < posted.size()) {
                             delays.push_back(
                                 std::chrono::duration<double, std::milli>(Clock::now() - posted[number]).count());
                             ++painted;
                         }
                     },
                     Qt::QueuedConnection);
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread engine([&] {
            const Clock::time_point start = Clock::now();
            for (int i = 1; i <= kFrames; ++i) {
                std::this_thread::sleep_until(start + i * kPeriod);
                posted[i] = Clock::now();
                T_StaticSingleton<EventBus>::Instance().postEvent(
                    std::make_shared<FrameReadyEvent>(OutputPreviewFrame, numberedFrame(i), i, kFrames, 0, i, -1));
                mostWaiting = std::max(mostWaiting, world.surface->getPendingFrames());
            }
            done = true;
        });
        int turn = 0;
        while (!done.load() || world.surface->getPendingFrames() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (stall.count() > 0 && ++turn % 40 == 0) std::this_thread::sleep_for(stall);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine.join();
        QCoreApplication::processEvents();
    }
    state.counters["painted_share"] = static_cast<double>(painted) / (kFrames * state.iterations());
    state.counters["delay_median_ms"] = percentile(delays, 0.5);
    state.counters["delay_p99_ms"] = percentile(delays, 0.99);
    state.counters["delay_worst_ms"] = percentile(delays, 1.0);
    state.counters["most_waiting"] = mostWaiting;
}

// The engine thread's part: one frame copied into an image and queued.
void BM_ShowFrameOnTheEngineThread(benchmark::State& state) {
    const auto frame = numberedFrame(1);
    for (auto _ : state) benchmark::DoNotOptimize(VideoSurface::imageOfFrame(*frame));
}

// The GUI thread's part: the image turned into the picture and painted.
void BM_RedrawOnTheGuiThread(benchmark::State& state) {
    PreviewWorld world;
    const QImage image = VideoSurface::imageOfFrame(*numberedFrame(1));
    for (auto _ : state) {
        world.surface->doRedraw(image, kWidth, kHeight);
        world.surface->repaint();
    }
}

}  // namespace

BENCHMARK(BM_FramesAt40PerSecond)->Arg(0)->Arg(60)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowFrameOnTheEngineThread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawOnTheGuiThread)->Unit(benchmark::kMicrosecond);
