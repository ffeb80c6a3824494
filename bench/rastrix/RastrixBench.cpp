// Megapixels per second (destination pixels) of every blit mode group, same
// size, 2x up and 1/2 down, at 400 x 200 and 1920 x 1080, with memcpy of the
// same frame and pixman's equivalent operations as yardsticks. The blitter
// runs the widest loops the processor has; RASTRIX_PIXELS=avx2 or =baseline
// measures the narrower ones.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BlitterServices.h"
#include "core/CEffectRegistry.h"

namespace {

// Returns the blitter's service table, loaded at most once per process. It returns null if the
// temporary folder could not be made.
BlitterServices* loadBlitter() {
    static BlitterServices* table = [] {
        char pattern[] = "/tmp/rastrix-bench-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        if (!folder) return static_cast<BlitterServices*>(nullptr);
        // The path is static so that the atexit lambda, which captures nothing, can still reach it
        // at process exit.
        static std::string path = std::string(folder) + "/";
        std::filesystem::copy_file(RASTRIX_PLUGIN_FILE, path + "rastrix.so");
        CEffectRegistry* registry = Init_EffectsRegistry(path.c_str());
        registry->startServices();
        // The folder and its copy of the plug-in are removed only when the process exits.
        std::atexit([] { std::filesystem::remove_all(path); });
        return static_cast<BlitterServices*>(registry->getService(kServiceBlitter));
    }();
    return table;
}

// A 32-bit frame: smooth colour gradients with a little noise, alpha rising
// across the frame so source-alpha blits meet 0, 255 and everything between.
struct Frame {
    std::vector<uint32_t> pixels;
    CBitMap bm{};
    Frame(int w, int h, uint32_t seed) : pixels(static_cast<size_t>(w) * h) {
        // Setting the low bit keeps the xorshift state non-zero; a zero state would stay zero and
        // give no noise.
        uint32_t s = seed | 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                s ^= s << 13;
                s ^= s >> 17;
                s ^= s << 5;
                const uint32_t noise = s & 0x0F;
                // Noise adds 0 to 15 to each gradient before the 8-bit mask. For example, at x =
                // w/2 red is about 127 plus noise, and a sum above 255 wraps round instead of
                // saturating.
                const uint32_t r = (x * 255 / w + noise) & 0xFF, g = (y * 255 / h + noise) & 0xFF;
                const uint32_t b = ((x + y) * 255 / (w + h)) & 0xFF;
                // Alpha runs from 0 to 255 across the frame. For w = 400: x = 0 gives -32, clamped
                // to 0; x = 150 gives 120 - 32 = 88; x = 360 gives 288 - 32 = 256, clamped to 255.
                // So roughly the first tenth is fully transparent and the last tenth fully opaque.
                const uint32_t a = std::min(255, std::max(0, (x * 320 / w) - 32));
                pixels[static_cast<size_t>(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        bm.data = pixels.data();
        bm.bitsPerPixel = 32;
        // Bounds are given as 0, 0, h, w, narrowed to int16_t.
        bm.bounds = CRect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
        bm.rowBytes = w * 4;
        bm.pixelFormat = 3;
    }
};

enum Scale { kSame, kUp, kDown };

// Output size stays w x h, and the source is sized to give the scale. At 1920 wide, up2x reads a
// 960-wide source and down2x a 3840-wide one.
int sourceSize(int n, Scale scale) { return scale == kUp ? n / 2 : scale == kDown ? n * 2 : n; }

void setRate(benchmark::State& state, int w, int h) {
    // Counts destination pixels only, whatever the source size. At 1920 x 1080 each iteration adds
    // about 2.07 megapixels.
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(w) * h * state.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_Rastrix(benchmark::State& state, int mode, Scale scale) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    BlitterServices* table = loadBlitter();
    if (!table || !table->BlitExtended) {
        state.SkipWithError("no 'BLIT' service");
        return;
    }
    Frame src(sourceSize(w, scale), sourceSize(h, scale), 1);
    Frame dst(w, h, 2);
    CRect srcRect = src.bm.bounds, dstRect = dst.bm.bounds;
    BlitParameters p{};
    p.transparency = 160;
    p.mode = mode;
    // Modes 32 to 47 (the luma entries of kModes) get a mask centre, width and slope. Modes 48 to
    // 63 (the chroma entries) get their own values plus a keyKind. All other modes keep the zeros
    // of `p{}`.
    if (mode >= 32 && mode < 48) {
        p.maskCenter = 128;
        p.maskWidth = 40;
        p.maskSlope = 8;
    } else if (mode >= 48 && mode < 64) {
        p.maskCenter = 90;
        p.maskWidth = 60;
        p.maskSlope = 32;
        p.keyKind = 4;
    }
    for (auto _ : state) {
        // Reset before every call, so each iteration hands the blitter the same parameters even if
        // an earlier call changed this rectangle.
        p.referenceRect = CRect{};
        table->BlitExtended(&src.bm, &dst.bm, &srcRect, &dstRect, mode, &p);
        // Makes the compiler treat the destination writes as observed, so the blit is not dropped.
        benchmark::ClobberMemory();
    }
    setRate(state, w, h);
}

void BM_Memcpy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame src(w, h, 1), dst(w, h, 2);
    for (auto _ : state) {
        // Copies the whole w x h frame, four bytes a pixel: the same bytes one same-size blit
        // writes.
        std::memcpy(dst.pixels.data(), src.pixels.data(), dst.pixels.size() * 4);
        benchmark::ClobberMemory();
    }
    setRate(state, w, h);
}

void BM_Pixman(benchmark::State& state, pixman_op_t op, Scale scale) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int sw = sourceSize(w, scale), sh = sourceSize(h, scale);
    Frame src(sw, sh, 1), dst(w, h, 2);
    // Both images wrap the Frames' own pixel buffers, so pixman reads and writes the same memory
    // the Frames own.
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, sw, sh, src.pixels.data(), sw * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, dst.pixels.data(), w * 4);
    if (scale != kSame) {
        pixman_transform_t t;
        // The transform maps destination to source coordinates, so the factor is source over
        // destination: 0.5 for up2x and 2 for down2x. The nearest filter keeps it comparable to a
        // plain scaled copy.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(sw) / w),
                                    pixman_double_to_fixed(static_cast<double>(sh) / h));
        pixman_image_set_transform(s, &t);
        pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    for (auto _ : state) {
        pixman_image_composite32(op, s, nullptr, d, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    setRate(state, w, h);
}

void sizes(benchmark::internal::Benchmark* b) {
    // Each case runs at both sizes, for at least 0.2 seconds of measurement.
    b->Args({400, 200})->Args({1920, 1080})->Unit(benchmark::kMicrosecond)->MinTime(0.2);
}

struct ModeName {
    int mode;
    const char* name;
};
// Each mode number is registered under its name at all three scales.
const ModeName kModes[] = {{1, "copy"},          {5, "trans"},          {7, "add"},           {8, "sub"},
                           {9, "mul"},           {10, "min"},           {11, "max"},          {65, "alpha_copy"},
                           {69, "alpha_trans"},  {71, "alpha_add"},     {75, "alpha_max"},    {33, "luma_copy"},
                           {37, "luma_trans"},   {39, "luma_add"},      {40, "luma_sub"},     {41, "luma_mul"},
                           {42, "luma_min"},     {43, "luma_max"},      {49, "chroma_copy"},  {53, "chroma_trans"},
                           {55, "chroma_add"},   {56, "chroma_sub"},    {57, "chroma_mul"},   {58, "chroma_min"},
                           {59, "chroma_max"}};
const char* kScaleNames[] = {"same", "up2x", "down2x"};

// Runs during static initialisation through `registered`, before BENCHMARK_MAIN parses the command
// line. It registers 5 yardsticks and 25 modes x 3 scales = 75 blitter cases, each at both sizes.
int registerAll() {
    benchmark::RegisterBenchmark("memcpy", BM_Memcpy)->Apply(sizes);
    benchmark::RegisterBenchmark("pixman_src/same", BM_Pixman, PIXMAN_OP_SRC, kSame)->Apply(sizes);
    benchmark::RegisterBenchmark("pixman_add/same", BM_Pixman, PIXMAN_OP_ADD, kSame)->Apply(sizes);
    benchmark::RegisterBenchmark("pixman_src_nearest/up2x", BM_Pixman, PIXMAN_OP_SRC, kUp)->Apply(sizes);
    benchmark::RegisterBenchmark("pixman_src_nearest/down2x", BM_Pixman, PIXMAN_OP_SRC, kDown)->Apply(sizes);
    for (const ModeName& m : kModes)
        for (int scale = kSame; scale <= kDown; ++scale) {
            // For example "rastrix_luma_add/down2x".
            const std::string name = std::string("rastrix_") + m.name + "/" + kScaleNames[scale];
            benchmark::RegisterBenchmark(name.c_str(), BM_Rastrix, m.mode, static_cast<Scale>(scale))->Apply(sizes);
        }
    return 0;
}
const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
