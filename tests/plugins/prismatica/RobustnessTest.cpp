// Every effect name on pictures of awkward sizes and depths, with parameters
// far outside 0..255, times that jump and run backwards, and each of its
// allocations failing in turn. The sanitizer builds run these to show that
// nothing is read or written out of range and nothing leaks.

#include <climits>

#include "EffectNames.h"
#include "PrismaticaWorld.h"

namespace {

struct Layout {
    int bits, format;
};

// Bits per pixel and pixel format: 32-bit format 3, and 16-bit in formats 1 and 2.
const Layout kLayouts[] = {{32, 3}, {16, 1}, {16, 2}};

// Mid values, values far above 255, far below 0, all zero and all 255.
const EffectParameters kParameterSets[] = {
    params(128, 128, 128, 128), params(INT_MAX, 70000, 256, 65536), params(-1, INT_MIN, -300, -65536),
    params(0, 0, 0, 0), params(255, 255, 255, 255)};

// Times advance, step back from 2100 to 2090, go negative, jump far ahead, and pass the 32-bit int
// range with 3000000000.
const long kTimes[] = {0, 40, 2100, 2090, -500, 100000, 3000000000L};

// Starts, renders through the times and parameter sets, and ends one effect.
void exercise(const char* name, Picture& source, Picture& destination) {
    Running effect(name, source.bm(), destination.bm());
    // An effect that will not start is skipped, not failed.
    if (!effect) return;
    int i = 0;
    // i++ % 5 walks the parameter sets in turn; with seven times, the sixth and seventh renders
    // reuse the first two sets.
    for (long time : kTimes) effect.render(kParameterSets[i++ % 5], source.bm(), time);
    // A last render with no input picture.
    effect.render(params(), nullptr, 5000);
}

}  // namespace

TEST(PrismaticaRobustness, EveryEffectOnStripsMatricesAndOddPictures) {
    // Sizes cover single pixels, one-wide and one-high strips, and source and destination of
    // different sizes, such as 33x17 into 11x5 or 5x7 into 40x31.
    struct Size {
        int sw, sh, dw, dh;
    } sizes[] = {{1, 1, 1, 1},     {1, 17, 1, 17},  {17, 1, 17, 1},  {8, 8, 8, 8},    {13, 9, 13, 9},
                 {2, 3, 2, 3},     {33, 17, 11, 5}, {5, 7, 40, 31},  {150, 2, 150, 2}, {64, 48, 64, 48}};
    for (const Layout& layout : kLayouts) {
        for (const Size& s : sizes) {
            Picture source(s.sw, s.sh, layout.bits, layout.format);
            Picture destination(s.dw, s.dh, layout.bits, layout.format);
            // The seed comes from the source size, so 13x9 gives 100; the same source then serves
            // every effect at that size and layout.
            source.randomize(static_cast<uint32_t>(s.sw * 7 + s.sh));
            for (const char* name : kAllEffectNames) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(s.dw) + "x" + std::to_string(s.dh) + " at " +
                             std::to_string(layout.bits));
                exercise(name, source, destination);
            }
        }
    }
    // Rows padded beyond their pixels, and a source of another depth.
    Picture padded(9, 5, 32, 3, 64), plain(9, 5);
    padded.randomize(1);
    // Left zero-filled: a 16-bit source rendered into a 32-bit destination.
    Picture shallow(9, 5, 16, 1);
    for (const char* name : kAllEffectNames) {
        exercise(name, padded, plain);
        exercise(name, shallow, plain);
    }
}

TEST(PrismaticaRobustness, EveryAllocationOfEveryEffectMayFail) {
    Exports& lib = fxExports();
    // Only 32-bit format 3 and 16-bit format 2 are used here.
    for (const Layout& layout : {kLayouts[0], kLayouts[2]}) {
        for (const char* name : kAllEffectNames) {
            Picture source(40, 30, layout.bits, layout.format), destination(52, 22, layout.bits, layout.format);
            source.randomize(77);
            int failures = 0;
            // k rises from 0, and each run is checked with allocationFailed. The loop stops at the
            // first k whose run reported no failure. failAllocation(-1) follows every run, so
            // later runs and effects start disarmed.
            for (int k = 0; k < 400; ++k) {
                lib.failAllocation(k);
                exercise(name, source, destination);
                const bool fired = lib.allocationFailed() != 0;
                lib.failAllocation(-1);
                if (!fired) break;
                ++failures;
            }
            // Reaching 400 would mean no run ever finished without a reported failure.
            EXPECT_LT(failures, 400) << name;
        }
    }
}

namespace {

// A 'BLIT' table in front of the real one that notes every picture handed to
// it that is not 32-bit.
struct CheckingBlitter {
    static BlitterServices table;
    static int wrongDepth;
    static int calls;

    // A null picture does not count as a wrong depth.
    static bool deep(const CBitMap* b) { return !b || b->bitsPerPixel == 32; }
    static void blit(CBitMap* s, CBitMap* d, CRect* sr, CRect* dr, long mode) {
        ++calls;
        if (!deep(s) || !deep(d)) ++wrongDepth;
        PrismaticaWorld::get().blitter->Blit(s, d, sr, dr, mode);
    }
    static void blitExtended(CBitMap* s, CBitMap* d, CRect* sr, CRect* dr, long mode, BlitParameters* p) {
        ++calls;
        if (!deep(s) || !deep(d)) ++wrongDepth;
        PrismaticaWorld::get().blitter->BlitExtended(s, d, sr, dr, mode, p);
    }
    // Copies the real table first, so every other entry still reaches the real blitter; only Blit
    // and BlitExtended are replaced.
    static BlitterServices* make() {
        table = *PrismaticaWorld::get().blitter;
        table.Blit = &blit;
        table.BlitExtended = &blitExtended;
        return &table;
    }
};

BlitterServices CheckingBlitter::table{};
int CheckingBlitter::wrongDepth = 0;
int CheckingBlitter::calls = 0;

}  // namespace

TEST(PrismaticaRobustness, TheBlitterIsHandedThirtyTwoBitPicturesOnly) {
    DirectPrismatica plugin("prismatica-depth-check.so");
    // blitterTable is still null during ComInitService. It is set before the table is fetched, so
    // 'BLIT' lookups from then on get the checking table.
    plugin.send(ComInitService);
    DirectPrismatica::blitterTable = CheckingBlitter::make();
    EffectsService* table = plugin.table();
    // Includes 8-bit and both 16-bit layouts, yet every picture the blitter sees must be 32-bit.
    for (const Layout& layout : {Layout{16, 1}, Layout{16, 2}, Layout{8, 0}, Layout{32, 3}}) {
        for (auto [sw, sh, dw, dh] : {std::array{20, 16, 20, 16}, std::array{30, 20, 16, 12}, std::array{8, 6, 24, 18}}) {
            Picture source(sw, sh, layout.bits, layout.format), destination(dw, dh, layout.bits, layout.format);
            source.randomize(5);
            for (const char* name : kAllEffectNames) {
                void* handle = table->StartEffect(name, source.bm(), destination.bm());
                EffectParameters p = params(100, 200, 50, 128);
                for (long time : {0L, 500L, 2500L}) table->RenderEffect(handle, p, source.bm(), time);
                table->EndEffect(handle);
            }
        }
    }
    // A non-zero call count shows the check really saw blits, so a zero wrongDepth means
    // something.
    EXPECT_GT(CheckingBlitter::calls, 0);
    EXPECT_EQ(CheckingBlitter::wrongDepth, 0);
}
