// The blit families: unmasked, source-alpha, luma-keyed and chroma-keyed.
// Each is one walker per size class over one pixel function per operation and
// pixel format; the mode table holds an instantiation per mode and size class.

#include "Blitters.h"

#include <algorithm>
#include <cstring>

#include "BaseBlitter.h"
#include "BlitterGlobals.h"
#include "LuminanceBlitter.h"
#include "PixelFormats.h"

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

template <class F, class Px>
void walk(SameSizeBlitter& w, Px px) {
    using S = typename F::Storage;
    for (; w.rows > 0; --w.rows) {
        const S* s = reinterpret_cast<const S*>(w.src);
        S* d = reinterpret_cast<S*>(w.dst);
        const int64_t n = w.width;
        for (int64_t x = 0; x < n; ++x) d[x] = px(s[x], d[x]);
        w.src += w.srcRowBytes;
        w.dst += w.dstRowBytes;
    }
}

template <class F, class Px>
void walk(ScalledBlitter& w, Px px) {
    using S = typename F::Storage;
    int64_t y = w.yStart;
    const uint32_t step = static_cast<uint32_t>(w.xStep);
    const uint32_t start = static_cast<uint32_t>(w.xStart);
    for (; w.dstRows > 0; --w.dstRows) {
        const S* s = reinterpret_cast<const S*>(w.src + (y >> 16) * w.srcRowBytes);
        S* d = reinterpret_cast<S*>(w.dst);
        const int64_t n = w.dstWidth;
        uint32_t x = start;
        for (int64_t j = 0; j < n; ++j, x += step) d[j] = px(s[(x >> 16) & F::kColumnMask], d[j]);
        y += w.yStep;
        w.dst += w.dstRowBytes;
    }
}

// Plain copies: whole rows at once; a scaled row that samples the same
// source row as the row above is a copy of that row.
template <class F>
void copyWalk(SameSizeBlitter& w) {
    const size_t bytes = static_cast<size_t>(w.width) * sizeof(Pixel<F>);
    for (; w.rows > 0; --w.rows) {
        std::memmove(w.dst, w.src, bytes);
        w.src += w.srcRowBytes;
        w.dst += w.dstRowBytes;
    }
}

template <class F>
void copyWalk(ScalledBlitter& w) {
    using S = typename F::Storage;
    int64_t y = w.yStart;
    const uint32_t step = static_cast<uint32_t>(w.xStep);
    const uint32_t start = static_cast<uint32_t>(w.xStart);
    const size_t bytes = static_cast<size_t>(w.dstWidth) * sizeof(Pixel<F>);
    const uint8_t* previous = nullptr;
    int64_t previousRow = -1;
    for (; w.dstRows > 0; --w.dstRows) {
        const int64_t row = y >> 16;
        if (row == previousRow && previous) {
            std::memcpy(w.dst, previous, bytes);
        } else {
            const S* s = reinterpret_cast<const S*>(w.src + row * w.srcRowBytes);
            S* d = reinterpret_cast<S*>(w.dst);
            const int64_t n = w.dstWidth;
            uint32_t x = start;
            for (int64_t j = 0; j < n; ++j, x += step) d[j] = s[(x >> 16) & F::kColumnMask];
        }
        previous = w.dst;
        previousRow = row;
        y += w.yStep;
        w.dst += w.dstRowBytes;
    }
}

// A weighted pixel: weight 0 keeps the destination, 255 applies the
// operation in full, anything between applies it in part.
template <class F, class Op, class Weight, class Prepare>
struct Weighted {
    Weight weight;
    Prepare prepare;
    Pixel<F> operator()(Pixel<F> s, Pixel<F> d) const {
        const int a = weight(s);
        if (a == 0) return d;
        const Pixel<F> v = prepare(s);
        return a == 255 ? Op::full(v, d, 255) : Op::partial(v, d, a);
    }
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

// --- Families --------------------------------------------------------------

enum class Family { NoMask, FromSource, Luma, Chroma };

template <int Op, class F, class Walker>
void runUnmasked(Walker& w, int transparency) {
    using O = typename OpFor<Op, F>::type;
    if constexpr (Op == BLIT_OP_COPY) {
        copyWalk<F>(w);
    } else if constexpr (Op == BLIT_OP_TRANS) {
        if (transparency == 0) return;
        walk<F>(w, [transparency](Pixel<F> s, Pixel<F> d) { return O::full(s, d, transparency); });
    } else {
        walk<F>(w, [](Pixel<F> s, Pixel<F> d) { return O::full(s, d, 0); });
    }
}

template <int Op, class F, class Walker>
void runFromSource(Walker& w, int transparency) {
    if constexpr (sizeof(Pixel<F>) == 2) {
        // A 16-bit pixel carries no weight: the unmasked operation, and no TRANS.
        if constexpr (Op != BLIT_OP_TRANS) runUnmasked<Op, F>(w, transparency);
    } else if constexpr (Op == BLIT_OP_TRANS) {
        walk<F>(w, Weighted<F, OpCopy<F>, SourceAlphaTimesTransparency, AsIs>{{transparency}, {}});
    } else {
        walk<F>(w, Weighted<F, typename OpFor<Op, F>::type, SourceAlpha, AsIs>{{}, {}});
    }
}

template <int Op, class F, class Walker>
void runKeyed(Walker& w) {
    const LuminanceBlitter& keys = *gLuminanceBlitter;
    const KeyState& k = currentKeyState();
    const uint16_t* table = F::kWideKey ? keys.index21(k) : keys.index15(k);
    walk<F>(w, Weighted<F, typename OpFor<Op, F>::type, KeyWeight<F>, KeyedSource<F>>{{k.curve, table}, {}});
}

template <Family Fam, int Op, class F, class Walker>
void runLoops(Walker& w, int transparency) {
    if constexpr (Fam == Family::NoMask)
        runUnmasked<Op, F>(w, transparency);
    else if constexpr (Fam == Family::FromSource)
        runFromSource<Op, F>(w, transparency);
    else
        runKeyed<Op, F>(w);
}

template <Family Fam, int Op, bool Scaled>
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
        runLoops<Fam, Op, Format888>(w, transparency);
    else if (bitsPerPixel == 16 && shift == 1)
        runLoops<Fam, Op, Format555>(w, transparency);
}

struct ModeEntry {
    int mode;
    BlitEntry sameSize;
    BlitEntry scaled;
};

template <Family Fam, int Op>
constexpr ModeEntry entry(int mode) {
    return {mode, &dispatch<Fam, Op, false>, &dispatch<Fam, Op, true>};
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

const BlitEntry kBaseCopySameSize = &dispatch<Family::NoMask, BLIT_OP_COPY, false>;
const BlitEntry kBaseCopyScaled = &dispatch<Family::NoMask, BLIT_OP_COPY, true>;

void RegisterBlitters(EffectCommunicator*) {
    BaseBlitter* base = gBaseBlitter;
    if (!base) return;
    for (const ModeEntry& e : kModes) {
        base->setBlitter(e.mode, 0, e.sameSize);
        base->setBlitter(e.mode, 1, e.scaled);
    }
}
