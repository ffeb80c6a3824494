// Decoding a 1920 x 1080 video frame by frame, as a video playback does at the
// output frame rate, into bitmaps of a preview size and of the video's own size.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <iterator>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "FFmpegServices.h"
#include "TestVideo.h"
#include "core/CEffectRegistry.h"
#include "services.h"
#include "services/FFmpegServiceImpl.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 25;
constexpr int kFrameCount = 100;
constexpr long kFrameMs = 1000 / kFramesPerSecond;

struct BenchWorld {
    std::string folder;
    std::unique_ptr<CEffectRegistry> registry;
    std::unique_ptr<FFmpegServiceImpl> video;
    std::string mpeg4, h264, h264Ts;

    BenchWorld() {
        std::string pattern = (fs::temp_directory_path() / "lumivane-media-bench-XXXXXX").string();
        folder = std::string(mkdtemp(pattern.data())) + "/";
        fs::copy_file(std::string(MEDIA_PLUGIN_DIR) + "ffmpeg.so", folder + "ffmpeg.so");
        registry.reset(Init_EffectsRegistry(folder.c_str()));
        registry->startServices();
        CServiceProvider* provider = registry->getServiceProvider(kServiceFFmpeg);
        video = std::make_unique<FFmpegServiceImpl>(static_cast<FFmpegService*>(registry->getService(kServiceFFmpeg)),
                                                    provider, provider ? provider->getCommunicator() : nullptr);
        TestVideoSpec spec;
        spec.width = kWidth;
        spec.height = kHeight;
        spec.framesPerSecond = kFramesPerSecond;
        spec.frameCount = kFrameCount;
        spec.keyFrameInterval = kFramesPerSecond;
        // A moving diagonal gradient: every frame differs everywhere.
        LumaPattern luma = [](int frame, int x, int y) { return static_cast<uint8_t>(16 + (x + 2 * y + 8 * frame) % 220); };
        if (writeTestVideo(folder + "clip.mp4", spec, luma)) mpeg4 = folder + "clip.mp4";
        spec.codec = "libx264";
        if (avcodec_find_encoder_by_name("libx264") && writeTestVideo(folder + "clip264.mp4", spec, luma))
            h264 = folder + "clip264.mp4";
        // As a broadcast recording: MPEG-TS, B-frames, time stamps from 1.4 s.
        spec.startMs = 1400;
        spec.maxBFrames = 2;
        if (avcodec_find_encoder_by_name("libx264") && writeTestVideo(folder + "late264.ts", spec, luma))
            h264Ts = folder + "late264.ts";
    }
    ~BenchWorld() {
        video.reset();
        registry.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

BenchWorld& world() {
    static BenchWorld w;
    return w;
}

// A player of the video, or null (the benchmark skipped) when it could not be made.
void* openPlayer(benchmark::State& state, const std::string& path) {
    void* player = path.empty() ? nullptr : world().video->allocatePlayer(path.c_str());
    if (!player) state.SkipWithError("no test video");
    return player;
}

// One iteration (its time is the milliseconds per frame): the next frame of the video at the asked size; at the end the
// playback loops back to the start outside the timing.
void decodeFrames(benchmark::State& state, const std::string& path) {
    FFmpegServiceWrapper& video = *world().video;
    void* player = openPlayer(state, path);
    if (!player) return;
    const long width = state.range(0), height = state.range(1);
    video.alocateFrameBuffer(player, width, height);
    long time = 0;
    for (auto _ : state) {
        CBitMap* frame = video.playTo(player, time);
        benchmark::DoNotOptimize(frame);
        time += kFrameMs;
        if (time >= kFrameCount * kFrameMs) {
            state.PauseTiming();
            time = 0;
            video.seek(player, 0);
            state.ResumeTiming();
        }
    }
    video.deletePlayer(player);
}

// One iteration: a jump back as the host makes it (Seek, then PlayTo) to a time
// within the clip, after playing a frame later on. MPEG-TS has no index, so its
// seeks search the file and may be tried again further back.
void seekBack(benchmark::State& state, const std::string& path) {
    FFmpegServiceWrapper& video = *world().video;
    void* player = openPlayer(state, path);
    if (!player) return;
    video.alocateFrameBuffer(player, 300, 200);
    const long targets[] = {1700, 900, 2300, 300, 3100, 1300};
    size_t next = 0;
    for (auto _ : state) {
        long time = targets[next++ % std::size(targets)];
        state.PauseTiming();
        video.playTo(player, time + 600);
        state.ResumeTiming();
        video.seek(player, time);
        benchmark::DoNotOptimize(video.playTo(player, time));
    }
    video.deletePlayer(player);
}

void BM_DecodeMpeg4(benchmark::State& state) { decodeFrames(state, world().mpeg4); }
void BM_DecodeH264(benchmark::State& state) { decodeFrames(state, world().h264); }
void BM_SeekBackH264Mp4(benchmark::State& state) { seekBack(state, world().h264); }
void BM_SeekBackH264LateTs(benchmark::State& state) { seekBack(state, world().h264Ts); }

}  // namespace

BENCHMARK(BM_DecodeMpeg4)->Args({300, 200})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeH264)->Args({300, 200})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SeekBackH264Mp4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SeekBackH264LateTs)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
