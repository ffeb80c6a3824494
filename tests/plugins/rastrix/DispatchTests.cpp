// The loops picked for the processor (eight pixels at a time where AVX2 is
// there) against the baseline loops forced by RASTRIX_BASELINE_PIXELS: two
// private copies of the library, the same blits on the same pixels, the same
// bytes. On a processor without AVX2 both copies run the baseline loops.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RastrixHost.h"

namespace {

void* noHostFunction(int) { return nullptr; }

// A copy of the library initialised with or without the baseline switch.
struct LoadedBlitter {
    std::unique_ptr<DirectPlugin> plugin;
    BlitterServices* table = nullptr;

    LoadedBlitter(const char* fileName, bool baseline) {
        if (baseline) ::setenv("RASTRIX_BASELINE_PIXELS", "1", 1);
        plugin = std::make_unique<DirectPlugin>(fileName, &noHostFunction);
        table = reinterpret_cast<BlitterServices*>(plugin->send(ComReadServicePtr));
        if (table) plugin->send(ComInitService);
        if (baseline) ::unsetenv("RASTRIX_BASELINE_PIXELS");
    }
    // Frees the copy's blit state before the library goes.
    ~LoadedBlitter() {
        if (table) plugin->send(ComApplicationEnd);
    }
    LoadedBlitter(const LoadedBlitter&) = delete;
    LoadedBlitter& operator=(const LoadedBlitter&) = delete;
};

struct Pair {
    LoadedBlitter picked{"rastrix-picked.so", false};
    LoadedBlitter baseline{"rastrix-baseline.so", true};
};

Pair& pair() {
    static Pair loaded;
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

TEST(RastrixDispatch, PickedLoopsGiveTheBaselineBytes) {
    Pair& p = pair();
    ASSERT_NE(p.picked.table, nullptr);
    ASSERT_NE(p.baseline.table, nullptr);
    ASSERT_NE(p.picked.table->BlitExtended, nullptr);
    ASSERT_NE(p.baseline.table->BlitExtended, nullptr);
    uint32_t seed = 1;
    for (const Shape& shape : kShapes)
        for (int mode : kModes)
            for (const KeySetting& key : kKeys) {
                // The key settings only matter to keyed modes.
                if ((mode < 33 || mode > 59) && &key != &kKeys[0]) continue;
                ++seed;
                TestBitmap src(shape.srcWidth, shape.srcHeight, 32, BLIT_FORMAT_RGB32);
                fillPixels(src, seed);
                TestBitmap dstPicked(shape.dstWidth, shape.dstHeight, 32, BLIT_FORMAT_RGB32);
                fillPixels(dstPicked, seed * 7 + 1);
                TestBitmap dstBaseline = dstPicked;
                dstBaseline.bm.data = dstBaseline.bytes.data();
                BlitParameters prm = params(mode, key.transparency);
                prm.maskCenter = key.center;
                prm.maskWidth = key.width;
                prm.maskSlope = key.slope;
                prm.maskFilterType = key.filter;
                prm.keyKind = key.kind;
                CRect srcRect = src.bm.bounds, dstRect = dstPicked.bm.bounds;
                BlitParameters copy = prm;
                p.picked.table->BlitExtended(&src.bm, &dstPicked.bm, &srcRect, &dstRect, mode, &copy);
                srcRect = src.bm.bounds;
                dstRect = dstBaseline.bm.bounds;
                copy = prm;
                p.baseline.table->BlitExtended(&src.bm, &dstBaseline.bm, &srcRect, &dstRect, mode, &copy);
                const int at = firstDifference(dstPicked, dstBaseline);
                ASSERT_EQ(at, -1) << describe("blit", mode, key.name, shape.name, seed) << ": picked "
                                  << hex(dstPicked.get32(at % shape.dstWidth, at / shape.dstWidth)) << ", baseline "
                                  << hex(dstBaseline.get32(at % shape.dstWidth, at / shape.dstWidth));
            }
}

// A blit inside one bitmap whose destination starts a few pixels after its
// source changes source pixels before they are read: both loops must do that
// alike, at gaps below, at and past the vector and keyed-run widths.
TEST(RastrixDispatch, OverlappingBlitsGiveTheBaselineBytes) {
    Pair& p = pair();
    ASSERT_NE(p.picked.table, nullptr);
    ASSERT_NE(p.baseline.table, nullptr);
    const int kGaps[] = {1, 3, 4, 8, 9, 100, 256, 300};
    const int kOverlapModes[] = {7, 11, 33, 41, 49, 58, 65};
    uint32_t seed = 500;
    for (int gap : kGaps)
        for (int mode : kOverlapModes) {
            ++seed;
            TestBitmap picked(700, 3, 32, BLIT_FORMAT_RGB32);
            fillPixels(picked, seed);
            TestBitmap baseline = picked;
            baseline.bm.data = baseline.bytes.data();
            BlitParameters prm = params(mode, 120);
            prm.maskCenter = 100;
            prm.maskWidth = 80;
            prm.maskSlope = 20;
            prm.keyKind = mode >= 48 ? kBlitKeyKindChroma : 0;
            CRect srcRect = rect(0, 0, 700 - gap, 3), dstRect = rect(gap, 0, 700, 3);
            BlitParameters copy = prm;
            p.picked.table->BlitExtended(&picked.bm, &picked.bm, &srcRect, &dstRect, mode, &copy);
            srcRect = rect(0, 0, 700 - gap, 3);
            dstRect = rect(gap, 0, 700, 3);
            copy = prm;
            p.baseline.table->BlitExtended(&baseline.bm, &baseline.bm, &srcRect, &dstRect, mode, &copy);
            const int at = firstDifference(picked, baseline);
            ASSERT_EQ(at, -1) << describe("overlap", mode, std::to_string(gap).c_str(), "gap", seed);
        }
}

}  // namespace
