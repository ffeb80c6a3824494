// The loops picked for the processor (AVX-512 and AVX2 rows where the
// processor has them) and the AVX2 loops against the baseline loops,
// chosen through RASTRIX_PIXELS: private copies of the library, the same blits
// on the same pixels, the same bytes. A processor without an instruction set
// runs the next narrower loops in its place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RastrixHost.h"

namespace {

void* noHostFunction(int) { return nullptr; }

// A copy of the library initialised with its loops capped at `pixels`
// ("baseline", "avx2"), or with the processor's widest when null.
struct LoadedBlitter {
    std::unique_ptr<DirectPlugin> plugin;
    BlitterServices* table = nullptr;

    LoadedBlitter(const char* fileName, const char* pixels) {
        if (pixels) ::setenv("RASTRIX_PIXELS", pixels, 1);
        plugin = std::make_unique<DirectPlugin>(fileName, &noHostFunction);
        table = reinterpret_cast<BlitterServices*>(plugin->send(ComReadServicePtr));
        if (table) plugin->send(ComInitService);
        if (pixels) ::unsetenv("RASTRIX_PIXELS");
    }
    // Frees the copy's blit state before the library goes.
    ~LoadedBlitter() {
        if (table) plugin->send(ComApplicationEnd);
    }
    LoadedBlitter(const LoadedBlitter&) = delete;
    LoadedBlitter& operator=(const LoadedBlitter&) = delete;
};

struct Copies {
    LoadedBlitter picked{"rastrix-picked.so", nullptr};
    LoadedBlitter avx2{"rastrix-avx2.so", "avx2"};
    LoadedBlitter baseline{"rastrix-baseline.so", "baseline"};
};

Copies& copies() {
    static Copies loaded;
    return loaded;
}

// Pixels in runs of one colour (so whole vectors are keyed off, fully on or
// in between) or all different, by the seed's parity.
void fillPixels(TestBitmap& b, uint32_t seed) {
    b.randomize(seed);
    if (seed % 2 == 0) return;
    for (int y = 0; y < b.height(); ++y) {
        uint32_t colour = b.get32(0, y);
        for (int x = 0; x < b.width(); ++x) {
            if (b.get32(x, y) % 13 == 0) colour = b.get32(x, y);
            b.set32(x, y, colour);
        }
    }
}

struct KeySetting {
    const char* name;
    int center, width, slope, filter, kind, transparency;
};

const KeySetting kKeys[] = {
    {"luma narrow", 128, 40, 8, 0, 0, 160},
    {"luma wide reject", 60, 200, 30, 1, 0, 90},
    {"chroma", 90, 60, 32, 0, kBlitKeyKindChroma, 160},
    {"chroma reject", 200, 100, 5, 1, kBlitKeyKindChroma, 255},
};

const int kModes[] = {5, 7, 8, 9, 10, 11, 33, 37, 39, 40, 41, 42, 43, 49, 53, 55, 56, 57, 58, 59, 65, 69, 71, 72, 73, 74, 75};

struct Shape {
    const char* name;
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

// Widths around the vector widths and past a run of keyed pixels.
const Shape kShapes[] = {
    {"same 1x3", 1, 3, 1, 3},     {"same 7x2", 7, 2, 7, 2},         {"same 9x3", 9, 3, 9, 3},
    {"same 300x4", 300, 4, 300, 4}, {"same 517x2", 517, 2, 517, 2}, {"up 2x", 61, 5, 122, 10},
    {"down 2x", 530, 8, 265, 4},  {"scaled 3/5", 100, 10, 60, 6},
};

std::string describe(const char* what, int mode, const char* key, const char* shape, uint32_t seed) {
    return std::string(what) + ": mode " + std::to_string(mode) + ", key " + key + ", " + shape + ", seed " +
           std::to_string(seed);
}

// The first differing pixel of two destinations, or -1.
int firstDifference(const TestBitmap& a, const TestBitmap& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.get32(x, y) != b.get32(x, y)) return y * a.width() + x;
    return -1;
}

bool keyedMode(int mode) { return mode >= 33 && mode <= 59; }

// Draws one blit into a copy of `dst` with the given library copy.
TestBitmap drawWith(const LoadedBlitter& with, TestBitmap& src, const TestBitmap& dst, int mode,
                    const BlitParameters& prm) {
    TestBitmap out = dst;
    out.bm.data = out.bytes.data();
    CRect srcRect = src.bm.bounds, dstRect = out.bm.bounds;
    BlitParameters copy = prm;
    with.table->BlitExtended(&src.bm, &out.bm, &srcRect, &dstRect, mode, &copy);
    return out;
}

TEST(RastrixDispatch, EveryTierGivesTheBaselineBytes) {
    Copies& c = copies();
    for (const LoadedBlitter* l : {&c.picked, &c.avx2, &c.baseline}) {
        ASSERT_NE(l->table, nullptr);
        ASSERT_NE(l->table->BlitExtended, nullptr);
    }
    uint32_t seed = 1;
    for (const Shape& shape : kShapes)
        for (int mode : kModes)
            for (const KeySetting& key : kKeys) {
                // The key settings only matter to keyed modes.
                if (!keyedMode(mode) && &key != &kKeys[0]) continue;
                ++seed;
                TestBitmap src(shape.srcWidth, shape.srcHeight, 32, BLIT_FORMAT_RGB32);
                fillPixels(src, seed);
                TestBitmap dst(shape.dstWidth, shape.dstHeight, 32, BLIT_FORMAT_RGB32);
                fillPixels(dst, seed * 7 + 1);
                BlitParameters prm = params(mode, key.transparency);
                prm.maskCenter = key.center;
                prm.maskWidth = key.width;
                prm.maskSlope = key.slope;
                prm.maskFilterType = key.filter;
                prm.keyKind = key.kind;
                const TestBitmap expected = drawWith(c.baseline, src, dst, mode, prm);
                // A key used again is read from the thread's direct table from
                // its second blit on: three blits see both ways.
                const int draws = keyedMode(mode) ? 3 : 1;
                for (const LoadedBlitter* l : {&c.picked, &c.avx2})
                    for (int draw = 1; draw <= draws; ++draw) {
                        const TestBitmap got = drawWith(*l, src, dst, mode, prm);
                        const int at = firstDifference(got, expected);
                        ASSERT_EQ(at, -1) << describe(l == &c.picked ? "picked" : "avx2", mode, key.name, shape.name,
                                                      seed)
                                          << ", blit " << draw << ": got "
                                          << hex(got.get32(at % shape.dstWidth, at / shape.dstWidth))
                                          << ", baseline "
                                          << hex(expected.get32(at % shape.dstWidth, at / shape.dstWidth));
                    }
            }
}

// A blit inside one bitmap whose destination starts a few pixels after its
// source changes source pixels before they are read: both loops must do that
// alike, at gaps below, at and past the vector and keyed-run widths.
TEST(RastrixDispatch, OverlappingBlitsGiveTheBaselineBytes) {
    Copies& c = copies();
    ASSERT_NE(c.picked.table, nullptr);
    ASSERT_NE(c.avx2.table, nullptr);
    ASSERT_NE(c.baseline.table, nullptr);
    const int kGaps[] = {1, 3, 4, 8, 9, 16, 17, 100, 256, 300};
    const int kOverlapModes[] = {7, 11, 33, 41, 49, 58, 65};
    uint32_t seed = 500;
    for (int gap : kGaps)
        for (int mode : kOverlapModes) {
            ++seed;
            TestBitmap start(700, 3, 32, BLIT_FORMAT_RGB32);
            fillPixels(start, seed);
            BlitParameters prm = params(mode, 120);
            prm.maskCenter = 100;
            prm.maskWidth = 80;
            prm.maskSlope = 20;
            prm.keyKind = mode >= 48 ? kBlitKeyKindChroma : 0;
            auto drawInPlace = [&](const LoadedBlitter& with) {
                TestBitmap b = start;
                b.bm.data = b.bytes.data();
                CRect srcRect = rect(0, 0, 700 - gap, 3), dstRect = rect(gap, 0, 700, 3);
                BlitParameters copy = prm;
                with.table->BlitExtended(&b.bm, &b.bm, &srcRect, &dstRect, mode, &copy);
                return b;
            };
            const TestBitmap expected = drawInPlace(c.baseline);
            for (const LoadedBlitter* l : {&c.picked, &c.avx2}) {
                const int at = firstDifference(drawInPlace(*l), expected);
                ASSERT_EQ(at, -1) << describe(l == &c.picked ? "overlap picked" : "overlap avx2", mode,
                                              std::to_string(gap).c_str(), "gap", seed);
            }
        }
}

}  // namespace
