// The blit families: unmasked, source-alpha, luma-keyed and chroma-keyed.
// Each is one walker per size class over one pixel function per operation and
// pixel format; the mode table holds an instantiation per mode and size class.

#include "Blitters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "BaseBlitter.h"
#include "BlitterGlobals.h"
#include "LuminanceBlitter.h"
#include "PixelFormats.h"
#include "Vector888.h"

namespace {

template <class F>
using Pixel = typename F::Pixel;

template <class F>
inline Pixel<F> mix(Pixel<F> s, Pixel<F> d, int w) {
    const int v = 255 - w;
    return F::pack((F::r(s) * w + F::r(d) * v) >> 8, (F::g(s) * w + F::g(d) * v) >> 8,
                   (F::b(s) * w + F::b(d) * v) >> 8);
}

// Drops the alpha byte (bit 15 of a 16-bit pixel) of a pixel left as it was.
template <class F>
inline Pixel<F> colourOnly(Pixel<F> d) {
    return F::pack(F::r(d), F::g(d), F::b(d));
}

// Operations: full() is the unmasked operation, partial() the one weighted by
// a source weight 0 < a < 255.
template <class F>
struct OpCopy {
    static Pixel<F> full(Pixel<F> s, Pixel<F>, int) { return s; }
    static Pixel<F> partial(Pixel<F> s, Pixel<F> d, int a) { return mix<F>(s, d, a); }
};

template <class F>
struct OpTrans {
    static Pixel<F> full(Pixel<F> s, Pixel<F> d, int w) { return mix<F>(s, d, w); }
};

template <class F>
struct OpAdd {
    static Pixel<F> full(Pixel<F> s, Pixel<F> d, int) {
        constexpr int m = F::kChannelMax;
        return F::pack(std::min(F::r(s) + F::r(d), m), std::min(F::g(s) + F::g(d), m), std::min(F::b(s) + F::b(d), m));
    }
    static Pixel<F> partial(Pixel<F> s, Pixel<F> d, int a) {
        constexpr int m = F::kChannelMax;
        return F::pack(std::min(F::r(d) + ((F::r(s) * a) >> 8), m), std::min(F::g(d) + ((F::g(s) * a) >> 8), m),
                       std::min(F::b(d) + ((F::b(s) * a) >> 8), m));
    }
};

template <class F>
struct OpSub {
    static Pixel<F> full(Pixel<F> s, Pixel<F> d, int) {
        return F::pack(std::max(F::r(d) - F::r(s), 0), std::max(F::g(d) - F::g(s), 0), std::max(F::b(d) - F::b(s), 0));
    }
    static Pixel<F> partial(Pixel<F> s, Pixel<F> d, int a) {
        return F::pack(std::max(F::r(d) - ((F::r(s) * a) >> 8), 0), std::max(F::g(d) - ((F::g(s) * a) >> 8), 0),
                       std::max(F::b(d) - ((F::b(s) * a) >> 8), 0));
    }
};

template <class F>
struct OpMul {
    static Pixel<F> full(Pixel<F> s, Pixel<F> d, int) {
        constexpr int k = F::kMulShift;
        return F::pack((F::r(s) * F::r(d)) >> k, (F::g(s) * F::g(d)) >> k, (F::b(s) * F::b(d)) >> k);
    }
    static Pixel<F> partial(Pixel<F> s, Pixel<F> d, int a) {
        return F::pack(F::mulPartial(F::r(s), F::r(d), a), F::mulPartial(F::g(s), F::g(d), a),
                       F::mulPartial(F::b(s), F::b(d), a));
    }
};

// MIN and MAX keep the destination on ties. A partial MAX darkens the source
// before comparing, a partial MIN mixes it with the destination.
template <class F>
struct OpMin {
    static Pixel<F> full(Pixel<F> s, Pixel<F> d, int) { return brightness<F>(s) < brightness<F>(d) ? s : d; }
    static Pixel<F> partial(Pixel<F> s, Pixel<F> d, int a) {
        const Pixel<F> m = mix<F>(s, d, a);
        return brightness<F>(m) < brightness<F>(d) ? m : colourOnly<F>(d);
    }
};

template <class F>
struct OpMax {
    static Pixel<F> full(Pixel<F> s, Pixel<F> d, int) { return brightness<F>(s) > brightness<F>(d) ? s : d; }
    static Pixel<F> partial(Pixel<F> s, Pixel<F> d, int a) {
        const Pixel<F> t = F::pack((F::r(s) * a) >> 8, (F::g(s) * a) >> 8, (F::b(s) * a) >> 8);
        return brightness<F>(t) > brightness<F>(d) ? t : colourOnly<F>(d);
    }
};

template <int Op, class F>
struct OpFor;
template <class F> struct OpFor<BLIT_OP_COPY, F> { using type = OpCopy<F>; };
template <class F> struct OpFor<BLIT_OP_TRANS, F> { using type = OpTrans<F>; };
template <class F> struct OpFor<BLIT_OP_ADD, F> { using type = OpAdd<F>; };
template <class F> struct OpFor<BLIT_OP_SUB, F> { using type = OpSub<F>; };
template <class F> struct OpFor<BLIT_OP_MUL, F> { using type = OpMul<F>; };
template <class F> struct OpFor<BLIT_OP_MIN, F> { using type = OpMin<F>; };
template <class F> struct OpFor<BLIT_OP_MAX, F> { using type = OpMax<F>; };

// --- Walks -----------------------------------------------------------------
// A walk hands rows to a row function (source row, destination row, pixel
// count). A scaled walk first samples the source row into a line of
// destination width, once per distinct source row, so both size classes share
// the same row functions.

template <class Row>
void walk(SameSizeBlitter& w, const Row& row) {
    for (; w.rows > 0; --w.rows) {
        row(w.src, w.dst, w.width);
        w.src += w.srcRowBytes;
        w.dst += w.dstRowBytes;
    }
}

template <class F>
void sampleRow(const ScalledBlitter& w, int64_t row, Pixel<F>* line) {
    using S = typename F::Storage;
    const S* s = reinterpret_cast<const S*>(w.src + row * w.srcRowBytes);
    // The set-up keeps every 16.16 position inside the source rectangle, whose
    // width may reach the widest bitmap: no column is wrapped or masked.
    const int64_t step = w.xStep;
    int64_t x = w.xStart;
    const int64_t n = w.dstWidth;
    // Halving on whole pixels takes every second pixel: a loop the compiler vectorises.
    if (step == 0x20000 && (x & 0xFFFF) == 0) {
        const S* from = s + (x >> 16);
        for (int64_t j = 0; j < n; ++j) line[j] = from[2 * j];
        return;
    }
    // Doubling from a whole pixel repeats every pixel twice: also vectorised.
    if (step == 0x8000 && (x & 0xFFFF) == 0) {
        const S* from = s + (x >> 16);
        int64_t j = 0;
        for (; j + 1 < n; j += 2) line[j] = line[j + 1] = from[j / 2];
        if (j < n) line[j] = from[j / 2];
        return;
    }
    for (int64_t j = 0; j < n; ++j, x += step) line[j] = s[x >> 16];
}

template <class F, class Row>
void walkScaled(ScalledBlitter& w, const Row& row) {
    std::unique_ptr<Pixel<F>[]> line(new (std::nothrow) Pixel<F>[static_cast<size_t>(w.dstWidth)]);
    if (!line) return;
    int64_t y = w.yStart;
    int64_t sampled = -1;
    for (; w.dstRows > 0; --w.dstRows) {
        const int64_t srcRow = y >> 16;
        if (srcRow != sampled) {
            sampleRow<F>(w, srcRow, line.get());
            sampled = srcRow;
        }
        row(reinterpret_cast<const uint8_t*>(line.get()), w.dst, w.dstWidth);
        y += w.yStep;
        w.dst += w.dstRowBytes;
    }
}

template <class F, class Row>
void walk(SameSizeBlitter& w, const Row& row, F) {
    walk(w, row);
}
template <class F, class Row>
void walk(ScalledBlitter& w, const Row& row, F) {
    walkScaled<F>(w, row);
}

// Plain copies: whole rows at once; a scaled row that samples the same
// source row as the row above is a copy of that row.
template <class F>
void copyWalk(SameSizeBlitter& w) {
    const size_t bytes = static_cast<size_t>(w.width) * sizeof(Pixel<F>);
    // Whole rows of two bitmaps apart (a full frame, mostly) are one block.
    const int64_t rowBytes = static_cast<int64_t>(bytes);
    if (w.rows > 1 && w.srcRowBytes == rowBytes && w.dstRowBytes == rowBytes) {
        const size_t total = bytes * static_cast<size_t>(w.rows);
        const uintptr_t from = reinterpret_cast<uintptr_t>(w.src), to = reinterpret_cast<uintptr_t>(w.dst);
        if (to + total <= from || from + total <= to) {
            std::memcpy(w.dst, w.src, total);
            w.src += total;
            w.dst += total;
            w.rows = 0;
            return;
        }
    }
    for (; w.rows > 0; --w.rows) {
        std::memmove(w.dst, w.src, bytes);
        w.src += w.srcRowBytes;
        w.dst += w.dstRowBytes;
    }
}

template <class F>
void copyWalk(ScalledBlitter& w) {
    int64_t y = w.yStart;
    const size_t bytes = static_cast<size_t>(w.dstWidth) * sizeof(Pixel<F>);
    const uint8_t* previous = nullptr;
    int64_t previousRow = -1;
    for (; w.dstRows > 0; --w.dstRows) {
        const int64_t row = y >> 16;
        if (row == previousRow && previous)
            std::memcpy(w.dst, previous, bytes);
        else
            sampleRow<F>(w, row, reinterpret_cast<Pixel<F>*>(w.dst));
        previous = w.dst;
        previousRow = row;
        y += w.yStep;
        w.dst += w.dstRowBytes;
    }
}

// One pixel at a time: the 16-bit rows, and the ends of the vector rows.
template <class F, class Px>
inline void scalarPixels(const Px& px, const uint8_t* src, uint8_t* dst, int64_t from, int64_t n) {
    using S = typename F::Storage;
    const S* s = reinterpret_cast<const S*>(src);
    S* d = reinterpret_cast<S*>(dst);
    for (int64_t x = from; x < n; ++x) d[x] = px(s[x], d[x]);
}

template <class F, class Px>
struct ScalarRow {
    Px px;
    void operator()(const uint8_t* s, uint8_t* d, int64_t n) const { scalarPixels<F>(px, s, d, 0, n); }
};

// A vector of 32-bit pixels per step. A destination a few bytes after its
// source in the same row would read pixels the step has just written: such
// rows go pixel by pixel, as do the last pixels of every row.
template <class Step, class Px>
[[gnu::always_inline]] inline void vectorPixels(const Step& step, const Px& px, const uint8_t* s, uint8_t* d,
                                                int64_t n) {
    using V = typename Step::V;
    constexpr int64_t kPixels = V::kPixels;
    int64_t x = 0;
    const intptr_t gap = reinterpret_cast<intptr_t>(d) - reinterpret_cast<intptr_t>(s);
    if (gap <= 0 || gap >= static_cast<intptr_t>(sizeof(typename V::V8))) {
#pragma GCC unroll 4
        for (; x + kPixels <= n; x += kPixels) {
            uint8_t* dp = d + x * 4;
            step(V::load(s + x * 4), V::load(dp), dp);
        }
    }
    scalarPixels<Format888>(px, s, d, x, n);
}

// The pixel loops come built for three instruction sets, picked once when the
// blitters are registered: the x86-64 baseline (four pixels per step), AVX2
// (eight) and AVX-512 (sixteen, for the rows that gain from it).
enum class Tier { Baseline, Avx2, Avx512 };
constexpr int kTiers = 3;

// The rows of the three tiers (wide steps only in the wider ones).
template <class Step, class Px>
struct VectorRow888 {
    Step step;
    Px px;
    void operator()(const uint8_t* s, uint8_t* d, int64_t n) const { vectorPixels(step, px, s, d, n); }
};

template <class Step, class Px>
struct WideRow888 {
    Step step;
    Px px;
    __attribute__((target("avx2"))) void operator()(const uint8_t* s, uint8_t* d, int64_t n) const {
        vectorPixels(step, px, s, d, n);
    }
};

template <class Step, class Px>
struct WidestRow888 {
    Step step;
    Px px;
    __attribute__((target("avx2,avx512f,avx512bw,avx512vl"))) void operator()(const uint8_t* s, uint8_t* d,
                                                                               int64_t n) const {
        vectorPixels(step, px, s, d, n);
    }
};

// A step combines a vector of source and destination pixels and stores the
// result. Lanes is the vector's width in bytes.
template <int Op, int Lanes>
struct UnmaskedStep {
    using V = vec888::Vec888<Lanes>;
    typename V::V8 weight;
    [[gnu::always_inline]] void operator()(typename V::V8 s, typename V::V8 d, uint8_t* out) const {
        V::store(out, V::template full<Op>(s, d, weight));
    }
};

template <int Op, int Lanes>
struct AlphaStep {
    using V = vec888::Vec888<Lanes>;
    [[gnu::always_inline]] void operator()(typename V::V8 s, typename V::V8 d, uint8_t* out) const {
        V::store(out, V::template weightedRun<Op>(s, d, V::alphaWeights(s)));
    }
};

template <int Lanes>
struct AlphaTransStep {
    using V = vec888::Vec888<Lanes>;
    uint32_t transparency;
    [[gnu::always_inline]] void operator()(typename V::V8 s, typename V::V8 d, uint8_t* out) const {
        V::store(out, V::template weightedRun<BLIT_OP_COPY>(s, d, V::alphaTimesTransparency(s, transparency)));
    }
};

// A weighted pixel: weight 0 keeps the destination, 255 applies the
// operation in full, anything between applies it in part.
template <class F, class Op, class Prepare>
inline Pixel<F> weightedPixel(Pixel<F> s, Pixel<F> d, int a, const Prepare& prepare) {
    if (a == 0) return d;
    const Pixel<F> v = prepare(s);
    return a == 255 ? Op::full(v, d, 255) : Op::partial(v, d, a);
}

template <class F, class Op, class Weight, class Prepare>
struct Weighted {
    Weight weight;
    Prepare prepare;
    Pixel<F> operator()(Pixel<F> s, Pixel<F> d) const { return weightedPixel<F, Op>(s, d, weight(s), prepare); }
};

struct SourceAlpha {
    int operator()(uint32_t s) const { return static_cast<int>(s >> 24); }
};

// Source alpha and the block's transparency, both 0..255, as one weight.
struct SourceAlphaTimesTransparency {
    int transparency;
    int operator()(uint32_t s) const { return (static_cast<int>(s >> 24) * transparency + 127) / 255; }
};

template <class F>
struct KeyWeight {
    const uint8_t* curve;
    const uint16_t* table;
    int operator()(Pixel<F> s) const { return curve[table[F::keyIndex(s)]]; }
};

struct AsIs {
    template <class P>
    P operator()(P s) const { return s; }
};

template <class F>
struct KeyedSource {
    Pixel<F> operator()(Pixel<F> s) const { return F::keyedSource(s); }
};

// Keyed 32-bit rows go in two passes: first the weight of every pixel
// (through the two tables, or the thread's direct table for a curve it keeps
// using), then
// the weighted operation a vector at a time. Keys mostly come in runs: pixels
// all untouched are not written at all, all fully taken ones need no mixing.
// Same-size rows take runs of kKeyRun pixels; a scaled walk weighs each
// sampled source line once, for every destination row it is drawn into.
constexpr int64_t kKeyRun = 256;

// The two ways to a pixel's key value: through the colour table and the
// curve, or straight from the thread's direct table when it has one.
struct KeyLookup {
    const uint8_t* curve;
    const uint16_t* table;
    const uint8_t* direct;
};

// The lookups of a run, two indexes per read: fewer loads than lookups.
template <class WeightOf>
[[gnu::always_inline]] inline void lookUpWeights(const uint32_t* index, int64_t n, const WeightOf& weightOf,
                                                 uint8_t* weights) {
    int64_t x = 0;
#pragma GCC unroll 4
    for (; x + 2 <= n; x += 2) {
        uint64_t pair;
        std::memcpy(&pair, index + x, sizeof pair);
        weights[x] = weightOf(static_cast<uint32_t>(pair));
        weights[x + 1] = weightOf(static_cast<uint32_t>(pair >> 32));
    }
    if (x < n) weights[x] = weightOf(index[x]);
}

// Weighs a run of pixels: first every pixel's key index a vector at a time,
// then the lookups, one pixel at a time (independent loads the processor
// overlaps).
template <class V, class IndexOf, class WeightOf>
[[gnu::always_inline]] inline void weighRun(const uint8_t* s, int64_t n, const IndexOf& indexOf,
                                            const WeightOf& weightOf, uint8_t* weights) {
    alignas(64) uint32_t index[kKeyRun];
    int64_t x = 0;
    for (; x + V::kPixels <= n; x += V::kPixels) {
        const typename V::V32 indexes = indexOf(reinterpret_cast<typename V::V32>(V::load(s + x * 4)));
        std::memcpy(index + x, &indexes, sizeof indexes);
    }
    const Format888::Storage* p = reinterpret_cast<const Format888::Storage*>(s);
    for (; x < n; ++x) index[x] = indexOf(static_cast<uint32_t>(p[x]));
    lookUpWeights(index, n, weightOf, weights);
}

template <class V>
[[gnu::always_inline]] inline void keyWeightsRun(const uint8_t* s, int64_t n, const KeyLookup& key,
                                                 uint8_t* weights) {
    if (const uint8_t* direct = key.direct)
        weighRun<V>(
            s, n, [](auto pixels) { return Format888::blockedKeyIndex(pixels); },
            [direct](uint32_t i) { return direct[i]; }, weights);
    else
        weighRun<V>(
            s, n, [](auto pixels) { return Format888::keyIndex(pixels); },
            [curve = key.curve, table = key.table](uint32_t i) { return curve[table[i]]; }, weights);
}

template <class V>
[[gnu::always_inline]] inline void keyWeights(const uint8_t* s, int64_t n, const KeyLookup& key, uint8_t* weights) {
    for (int64_t x = 0; x < n; x += kKeyRun) keyWeightsRun<V>(s + x * 4, std::min(kKeyRun, n - x), key, weights + x);
}

template <int Op, class V>
[[gnu::always_inline]] inline void keyedBlend(const uint8_t* weights, const uint8_t* s, uint8_t* d, int64_t n) {
    int64_t x = 0;
    for (; x + V::kPixels <= n; x += V::kPixels) {
        const typename V::VW w = V::loadWeights(weights + x);
        const int run = V::weightRun(w);
        if (run == 0) continue;
        uint8_t* dp = d + x * 4;
        const typename V::V8 sv = V::load(s + x * 4) & V::colour();
        const typename V::V8 dv = V::load(dp);
        if (run == 1)
            V::store(dp, V::template full<Op>(sv, dv, typename V::V8{}));
        else
            V::store(dp, V::template weighted<Op>(sv, dv, V::spreadWeights(weights + x)));
    }
    using O = typename OpFor<Op, Format888>::type;
    const Format888::Storage* sp = reinterpret_cast<const Format888::Storage*>(s);
    Format888::Storage* dp = reinterpret_cast<Format888::Storage*>(d);
    for (; x < n; ++x) dp[x] = weightedPixel<Format888, O>(sp[x], dp[x], weights[x], KeyedSource<Format888>{});
}

// A destination less than a run after its source in the same row would
// change source pixels before they are weighed: such rows go pixel by pixel.
template <int Op, class V, class Px>
[[gnu::always_inline]] inline void keyedRow(const KeyLookup& key, const Px& px, const uint8_t* s, uint8_t* d,
                                            int64_t n) {
    const intptr_t gap = reinterpret_cast<intptr_t>(d) - reinterpret_cast<intptr_t>(s);
    if (gap > 0 && gap < kKeyRun * 4) {
        scalarPixels<Format888>(px, s, d, 0, n);
        return;
    }
    alignas(32) uint8_t weights[kKeyRun];
    for (int64_t x = 0; x < n; x += kKeyRun) {
        const int64_t run = std::min(kKeyRun, n - x);
        keyWeightsRun<V>(s + x * 4, run, key, weights);
        keyedBlend<Op, V>(weights, s + x * 4, d + x * 4, run);
    }
}

// The keyed rows of each tier.
#define RASTRIX_KEYED_ROWS(Name, Lanes, Target)                                                          \
    template <int Op, class Px>                                                                           \
    struct Name {                                                                                         \
        using V = vec888::Vec888<Lanes>;                                                                  \
        KeyLookup key;                                                                                    \
        Px px;                                                                                            \
        Target void operator()(const uint8_t* s, uint8_t* d, int64_t n) const {                          \
            keyedRow<Op, V>(key, px, s, d, n);                                                            \
        }                                                                                                 \
        Target void weigh(const uint8_t* s, int64_t n, uint8_t* weights) const {                         \
            keyWeights<V>(s, n, key, weights);                                                            \
        }                                                                                                 \
        Target void blend(const uint8_t* weights, const uint8_t* s, uint8_t* d, int64_t n) const {       \
            keyedBlend<Op, V>(weights, s, d, n);                                                          \
        }                                                                                                 \
    };

RASTRIX_KEYED_ROWS(KeyedRows888, 16, )
RASTRIX_KEYED_ROWS(WideKeyedRows888, 32, __attribute__((target("avx2"))))
RASTRIX_KEYED_ROWS(WidestKeyedRows888, 64, __attribute__((target("avx2,avx512f,avx512bw,avx512vl"))))
#undef RASTRIX_KEYED_ROWS

template <Tier T, int Op, class Px>
using KeyedRowsFor =
    std::conditional_t<T == Tier::Avx512, WidestKeyedRows888<Op, Px>,
                       std::conditional_t<T == Tier::Avx2, WideKeyedRows888<Op, Px>, KeyedRows888<Op, Px>>>;

// A scaled keyed walk: the sampled line and its weights serve every
// destination row drawn from the same source row.
template <class Rows>
void walkKeyed(ScalledBlitter& w, const Rows& rows) {
    const size_t n = static_cast<size_t>(w.dstWidth);
    std::unique_ptr<uint32_t[]> line(new (std::nothrow) uint32_t[n]);
    std::unique_ptr<uint8_t[]> weights(new (std::nothrow) uint8_t[n]);
    if (!line || !weights) return;
    int64_t y = w.yStart;
    int64_t sampled = -1;
    for (; w.dstRows > 0; --w.dstRows) {
        const int64_t srcRow = y >> 16;
        if (srcRow != sampled) {
            sampleRow<Format888>(w, srcRow, line.get());
            rows.weigh(reinterpret_cast<const uint8_t*>(line.get()), w.dstWidth, weights.get());
            sampled = srcRow;
        }
        rows.blend(weights.get(), reinterpret_cast<const uint8_t*>(line.get()), w.dst, w.dstWidth);
        y += w.yStep;
        w.dst += w.dstRowBytes;
    }
}

template <class Rows>
void walkKeyed(SameSizeBlitter& w, const Rows& rows) {
    walk(w, rows);
}

// --- Families --------------------------------------------------------------

enum class Family { NoMask, FromSource, Luma, Chroma };

template <class F, class Px>
ScalarRow<F, Px> scalarRow(Px px) {
    return {px};
}
// Vector width in bytes of the steps of the baseline and of the wide rows.
template <Tier T>
constexpr int kLanes = T == Tier::Baseline ? 16 : T == Tier::Avx2 ? 32 : 64;

template <Tier T, class Step, class Px>
std::conditional_t<T == Tier::Baseline, VectorRow888<Step, Px>,
                   std::conditional_t<T == Tier::Avx2, WideRow888<Step, Px>, WidestRow888<Step, Px>>>
vectorRow(Step step, Px px) {
    return {step, px};
}

template <int Op, class F, Tier T, class Walker>
void runUnmasked(Walker& w, int transparency) {
    using O = typename OpFor<Op, F>::type;
    if constexpr (Op == BLIT_OP_COPY) {
        copyWalk<F>(w);
    } else {
        if (Op == BLIT_OP_TRANS && transparency == 0) return;
        auto px = [transparency](Pixel<F> s, Pixel<F> d) { return O::full(s, d, transparency); };
        if constexpr (std::is_same_v<F, Format888>) {
            using Step = UnmaskedStep<Op, kLanes<T>>;
            const Step step{typename Step::V::V8{} + static_cast<uint8_t>(transparency)};
            walk(w, vectorRow<T>(step, px), F{});
        } else {
            walk(w, scalarRow<F>(px), F{});
        }
    }
}

template <int Op, class F, Tier T, class Walker>
void runFromSource(Walker& w, int transparency) {
    if constexpr (sizeof(Pixel<F>) == 2) {
        // A 16-bit pixel carries no weight: the unmasked operation, and no TRANS.
        if constexpr (Op != BLIT_OP_TRANS) runUnmasked<Op, F, T>(w, transparency);
    } else if constexpr (Op == BLIT_OP_TRANS) {
        const Weighted<F, OpCopy<F>, SourceAlphaTimesTransparency, AsIs> px{{transparency}, {}};
        walk(w, vectorRow<T>(AlphaTransStep<kLanes<T>>{static_cast<uint32_t>(transparency)}, px), F{});
    } else {
        const Weighted<F, typename OpFor<Op, F>::type, SourceAlpha, AsIs> px{{}, {}};
        walk(w, vectorRow<T>(AlphaStep<Op, kLanes<T>>{}, px), F{});
    }
}

template <int Op, class F, Tier T, class Walker>
void runKeyed(Walker& w) {
    const LuminanceBlitter& keys = *gLuminanceBlitter;
    const KeyState& k = currentKeyState();
    const uint16_t* table = F::kWideKey ? keys.index21(k) : keys.index15(k);
    const Weighted<F, typename OpFor<Op, F>::type, KeyWeight<F>, KeyedSource<F>> px{{k.curve, table}, {}};
    if constexpr (std::is_same_v<F, Format888>) {
        using Rows = KeyedRowsFor<T, Op, decltype(px)>;
        walkKeyed(w, Rows{{k.curve, table, keys.directKey21(k)}, px});
    } else {
        walk(w, scalarRow<F>(px), F{});
    }
}

template <Family Fam, int Op, class F, Tier T, class Walker>
void runLoops(Walker& w, int transparency) {
    if constexpr (Fam == Family::NoMask)
        runUnmasked<Op, F, T>(w, transparency);
    else if constexpr (Fam == Family::FromSource)
        runFromSource<Op, F, T>(w, transparency);
    else
        runKeyed<Op, F, T>(w);
}

template <Family Fam, int Op, bool Scaled, Tier T>
void dispatch(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect, long srcRowBytes,
              long dstRowBytes, BlitParameters* params) {
    const int bitsPerPixel = gBlittersService.bitsPerPixel;
    const int shift = gBlittersService.pixelSizeShift;
    using Walker = std::conditional_t<Scaled, ScalledBlitter, SameSizeBlitter>;
    Walker w{};
    bool drawable;
    if constexpr (Scaled)
        drawable = InitBlit(w, srcPixels, dstPixels, srcRect, dstRect, srcRowBytes, dstRowBytes, params, shift);
    else
        drawable = CheckBound(w, srcPixels, dstPixels, srcRect, dstRect, srcRowBytes, dstRowBytes, params, shift);

    constexpr bool keyed = Fam == Family::Luma || Fam == Family::Chroma;
    int transparency = 0;
    if constexpr (keyed || Op == BLIT_OP_TRANS) {
        LuminanceBlitter* keys = gLuminanceBlitter;
        if (!keys) return;
        if constexpr (!keyed || Fam == Family::Chroma) {
            keys->initTransparence(params);
            transparency = currentKeyState().transparency;
        }
        if constexpr (keyed) keys->initLuminanceBlitter(params->keyKind == kBlitKeyKindChroma ? 1 : 0, params);
    }
    if (!drawable) return;
    // Offsets and loops must agree on the pixel size.
    if (bitsPerPixel == 32 && shift == 2)
        runLoops<Fam, Op, Format888, T>(w, transparency);
    else if (bitsPerPixel == 16 && shift == 1)
        runLoops<Fam, Op, Format555, T>(w, transparency);
}

struct ModeEntry {
    int mode;
    BlitEntry loops[kTiers][2];  // per tier: same size, scaled
};

// Measured: the weighted rows (keyed, source alpha) and the brightness
// comparisons gain from AVX-512; the plain copy, TRANS, ADD, SUB and MUL rows
// are as fast or faster in their AVX2 form and keep it.
template <Family Fam, int Op, Tier T>
constexpr Tier kTierFor =
    (T != Tier::Avx512 || Fam != Family::NoMask || Op == BLIT_OP_MIN || Op == BLIT_OP_MAX) ? T : Tier::Avx2;

template <Family Fam, int Op, Tier T>
constexpr BlitEntry loopsFor(bool scaled) {
    return scaled ? &dispatch<Fam, Op, true, kTierFor<Fam, Op, T>> : &dispatch<Fam, Op, false, kTierFor<Fam, Op, T>>;
}

template <Family Fam, int Op>
constexpr ModeEntry entry(int mode) {
    return {mode,
            {{loopsFor<Fam, Op, Tier::Baseline>(false), loopsFor<Fam, Op, Tier::Baseline>(true)},
             {loopsFor<Fam, Op, Tier::Avx2>(false), loopsFor<Fam, Op, Tier::Avx2>(true)},
             {loopsFor<Fam, Op, Tier::Avx512>(false), loopsFor<Fam, Op, Tier::Avx512>(true)}}};
}

// Keyed TRANS (37, 53) is the keyed copy: its transparency acts through the key curve.
constexpr ModeEntry kModes[] = {
    entry<Family::NoMask, BLIT_OP_COPY>(1),
    entry<Family::NoMask, BLIT_OP_TRANS>(5),
    entry<Family::NoMask, BLIT_OP_ADD>(7),
    entry<Family::NoMask, BLIT_OP_SUB>(8),
    entry<Family::NoMask, BLIT_OP_MUL>(9),
    entry<Family::NoMask, BLIT_OP_MIN>(10),
    entry<Family::NoMask, BLIT_OP_MAX>(11),
    entry<Family::Luma, BLIT_OP_COPY>(33),
    entry<Family::Luma, BLIT_OP_COPY>(37),
    entry<Family::Luma, BLIT_OP_ADD>(39),
    entry<Family::Luma, BLIT_OP_SUB>(40),
    entry<Family::Luma, BLIT_OP_MUL>(41),
    entry<Family::Luma, BLIT_OP_MIN>(42),
    entry<Family::Luma, BLIT_OP_MAX>(43),
    entry<Family::Chroma, BLIT_OP_COPY>(49),
    entry<Family::Chroma, BLIT_OP_COPY>(53),
    entry<Family::Chroma, BLIT_OP_ADD>(55),
    entry<Family::Chroma, BLIT_OP_SUB>(56),
    entry<Family::Chroma, BLIT_OP_MUL>(57),
    entry<Family::Chroma, BLIT_OP_MIN>(58),
    entry<Family::Chroma, BLIT_OP_MAX>(59),
    entry<Family::FromSource, BLIT_OP_COPY>(65),
    entry<Family::FromSource, BLIT_OP_TRANS>(69),
    entry<Family::FromSource, BLIT_OP_ADD>(71),
    entry<Family::FromSource, BLIT_OP_SUB>(72),
    entry<Family::FromSource, BLIT_OP_MUL>(73),
    entry<Family::FromSource, BLIT_OP_MIN>(74),
    entry<Family::FromSource, BLIT_OP_MAX>(75),
};

}  // namespace

const BlitEntry kBaseCopySameSize = &dispatch<Family::NoMask, BLIT_OP_COPY, false, Tier::Baseline>;
const BlitEntry kBaseCopyScaled = &dispatch<Family::NoMask, BLIT_OP_COPY, true, Tier::Baseline>;

namespace {

// The widest loops the processor runs. RASTRIX_PIXELS set to "baseline" or
// "avx2" caps the choice on any processor: the tests compare the tiers
// against each other.
Tier widestTier() {
    const char* cap = std::getenv("RASTRIX_PIXELS");
    const bool baselineOnly = cap && std::strcmp(cap, "baseline") == 0;
    const bool upToAvx2 = cap && std::strcmp(cap, "avx2") == 0;
    if (baselineOnly) return Tier::Baseline;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) return Tier::Baseline;
    if (!upToAvx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl"))
        return Tier::Avx512;
    return Tier::Avx2;
#else
    (void)upToAvx2;
    return Tier::Baseline;
#endif
}

}  // namespace

void RegisterBlitters(EffectCommunicator*) {
    BaseBlitter* base = gBaseBlitter;
    if (!base) return;
    // Picked once: every blit then goes straight to its loops.
    const int tier = static_cast<int>(widestTier());
    for (const ModeEntry& e : kModes) {
        base->setBlitter(e.mode, 0, e.loops[tier][0]);
        base->setBlitter(e.mode, 1, e.loops[tier][1]);
    }
}
