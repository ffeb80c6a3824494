#ifndef RASTRIX_VECTOR888_H
#define RASTRIX_VECTOR888_H

// The 32-bit pixel operations on a vector of pixels at a time, written with
// the compiler's generic vector types so that every target gets its own SIMD
// code from the same source. Vec888<16> works on four pixels (the x86-64
// baseline), Vec888<32> on eight and Vec888<64> on sixteen; the wider ones
// are only called from functions built for AVX2 or AVX-512, into which these
// always-inline functions are compiled.
// Byte lanes hold the channels B, G, R, A of each pixel; products are taken in
// 16-bit lanes. Each function gives exactly the bytes of the per-pixel
// arithmetic in Blitters.cpp. Two of them use an x86 instruction the compiler
// does not find by itself (saturating add in the four-pixel form, the
// multiply-add of brightness in all), measured to pay; other targets build
// the generic form beside it.

#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#define RASTRIX_VECTOR_INLINE [[gnu::always_inline]] static inline

namespace vec888 {

template <int Bytes>
struct Vec888 {
    typedef uint8_t V8 __attribute__((vector_size(Bytes)));
    typedef uint32_t V32 __attribute__((vector_size(Bytes)));
    typedef int32_t VI32 __attribute__((vector_size(Bytes)));
    typedef uint16_t VU16 __attribute__((vector_size(Bytes)));
    typedef int16_t VS16 __attribute__((vector_size(Bytes)));
    typedef uint64_t V64 __attribute__((vector_size(Bytes)));

    static constexpr int kPixels = Bytes / 4;
    static constexpr bool kSse2Form =
#if defined(__SSE2__)
        Bytes == 16;
#else
        false;
#endif

    // Keeps the colour bytes, clears alpha.
    RASTRIX_VECTOR_INLINE V8 colour() { return reinterpret_cast<V8>(V32{} + 0x00FFFFFFu); }

    RASTRIX_VECTOR_INLINE V8 load(const uint8_t* p) {
        V8 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    RASTRIX_VECTOR_INLINE void store(uint8_t* p, V8 v) { std::memcpy(p, &v, sizeof v); }
    RASTRIX_VECTOR_INLINE V8 select(V8 mask, V8 a, V8 b) { return (a & mask) | (b & ~mask); }

    // Every byte 0, every byte 255.
    RASTRIX_VECTOR_INLINE bool allZero(V8 v) {
        uint64_t word[Bytes / 8];
        std::memcpy(word, &v, sizeof word);
        uint64_t any = 0;
        for (int i = 0; i < Bytes / 8; ++i) any |= word[i];
        return any == 0;
    }
    RASTRIX_VECTOR_INLINE bool allFull(V8 v) { return allZero(~v); }

    // R + G + G/2 + B/2 of each pixel (twice that in the x86-64 forms, which
    // orders the same).
    RASTRIX_VECTOR_INLINE VI32 brightness(V8 p) {
#if defined(__x86_64__)
        // In 16-bit lanes a pixel is (B + 256 G, R + 256 A): pair sums with
        // weights give 2 R + (B & ~1) and 2 (G + G/2) in two multiply-adds.
        const VS16 v = reinterpret_cast<VS16>(p);
        const VS16 blueRed = v & reinterpret_cast<VS16>(V32{} + 0x00FF00FEu);
        const VS16 green = reinterpret_cast<VS16>(reinterpret_cast<VU16>(v) >> 8);
        const VS16 greens = green + (green >> 1);
        return pairSums(blueRed, reinterpret_cast<VS16>(V32{} + 0x00020001u)) +
               pairSums(greens, reinterpret_cast<VS16>(V32{} + 0x00000002u));
#else
        const V32 v = reinterpret_cast<V32>(p);
        const V32 g = (v >> 8) & 255;
        return reinterpret_cast<VI32>(((v >> 16) & 255) + g + (g >> 1) + ((v & 255) >> 1));
#endif
    }

#if defined(__x86_64__)
    // a0 b0 + a1 b1 of each pair of 16-bit lanes (pmaddwd), which the compiler
    // does not find by itself. The wide forms are compiled only into AVX2 and
    // AVX-512 functions, but through generic functions the intrinsics cannot
    // be inlined into: there the instruction goes in as assembly.
    RASTRIX_VECTOR_INLINE VI32 pairSums(VS16 a, VS16 b) {
        if constexpr (Bytes == 16) {
            return reinterpret_cast<VI32>(_mm_madd_epi16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
        } else {
            static_assert(Bytes == 32 || Bytes == 64, "no such vector width");
#if defined(__clang__)
            // clang checks an operand's width against the target of the
            // function holding the assembly, not of the one it is inlined
            // into, and refuses it; its own instruction selection turns the
            // generic form (sign-extended halves, wrapping sums) into the
            // same instruction.
            const VI32 wa = reinterpret_cast<VI32>(a), wb = reinterpret_cast<VI32>(b);
            const V32 lowA = reinterpret_cast<V32>((wa << 16) >> 16), lowB = reinterpret_cast<V32>((wb << 16) >> 16);
            const V32 highA = reinterpret_cast<V32>(wa >> 16), highB = reinterpret_cast<V32>(wb >> 16);
            return reinterpret_cast<VI32>(lowA * lowB + highA * highB);
#else
            VI32 r;
            if constexpr (Bytes == 32)
                asm("vpmaddwd %2, %1, %0" : "=x"(r) : "x"(a), "x"(b));
            else
                asm("vpmaddwd %2, %1, %0" : "=v"(r) : "v"(a), "v"(b));
            return r;
#endif
        }
    }
#endif
    RASTRIX_VECTOR_INLINE V8 pickIf(VI32 mask, V8 a, V8 b) { return select(reinterpret_cast<V8>(mask), a, b); }

    // (s w + d (255 - w)) >> 8 per channel, alpha 0; w is each pixel's weight
    // in all four of its bytes. Even and odd bytes are mixed in place in
    // 16-bit lanes, where the sums (at most 255 x 255) fit.
    RASTRIX_VECTOR_INLINE V8 mix(V8 s, V8 d, V8 w) {
        const VU16 weight = reinterpret_cast<VU16>(w) & 0xFF;
        const VU16 inverse = 255 - weight;
        const VU16 sv = reinterpret_cast<VU16>(s), dv = reinterpret_cast<VU16>(d);
        const VU16 even = ((sv & 0xFF) * weight + (dv & 0xFF) * inverse) >> 8;
        const VU16 odd = ((sv >> 8) * weight + (dv >> 8) * inverse) & 0xFF00;
        return reinterpret_cast<V8>(even | odd) & colour();
    }

    // Unmasked operations; w is the TRANS weight in every byte.
    template <int Op>
    RASTRIX_VECTOR_INLINE V8 full(V8 s, V8 d, V8 w) {
        if constexpr (Op == 1) {
            return s;
        } else if constexpr (Op == 5) {
            return mix(s, d, w);
        } else if constexpr (Op == 7) {
#if defined(__SSE2__)
            // The compiler does not find the saturating byte add of SSE2 (part
            // of every x86-64) by itself; measured, it makes ADD as fast as a copy.
            if constexpr (kSse2Form)
                return reinterpret_cast<V8>(_mm_adds_epu8(reinterpret_cast<__m128i>(s), reinterpret_cast<__m128i>(d))) &
                       colour();
#endif
            // d + min(s, 255 - d) never wraps and stops at 255.
            const V8 room = ~d;
            return (d + (s < room ? s : room)) & colour();
        } else if constexpr (Op == 8) {
            return ((d > s ? d : s) - s) & colour();
        } else if constexpr (Op == 9) {
            const VU16 sv = reinterpret_cast<VU16>(s), dv = reinterpret_cast<VU16>(d);
            const VU16 even = ((sv & 0xFF) * (dv & 0xFF)) >> 8;
            const VU16 odd = ((sv >> 8) * (dv >> 8)) & 0xFF00;
            return reinterpret_cast<V8>(even | odd) & colour();
        } else if constexpr (Op == 10) {
            return pickIf(brightness(s) < brightness(d), s, d);
        } else {
            static_assert(Op == 11, "no such operation");
            return pickIf(brightness(s) > brightness(d), s, d);
        }
    }

    // The partial operations work on the even and the odd channel bytes of
    // the pixels as two vectors of 16-bit lanes.
    RASTRIX_VECTOR_INLINE VS16 evenBytes(V8 v) { return reinterpret_cast<VS16>(reinterpret_cast<VU16>(v) & 0xFF); }
    RASTRIX_VECTOR_INLINE VS16 oddBytes(V8 v) { return reinterpret_cast<VS16>(reinterpret_cast<VU16>(v) >> 8); }
    RASTRIX_VECTOR_INLINE V8 joinBytes(VS16 even, VS16 odd) {
        return reinterpret_cast<V8>(even | (odd << 8)) & colour();
    }
    // (x a) >> 8 of channel bytes: the product needs all 16 bits unsigned.
    RASTRIX_VECTOR_INLINE VS16 scaled(VS16 x, VS16 a) {
        return reinterpret_cast<VS16>((reinterpret_cast<VU16>(x) * reinterpret_cast<VU16>(a)) >> 8);
    }

    // Operations weighted by 0 < a < 255 (a in every byte of its pixel).
    template <int Op>
    RASTRIX_VECTOR_INLINE V8 partial(V8 s, V8 d, V8 a) {
        if constexpr (Op == 1) {
            return mix(s, d, a);
        } else if constexpr (Op == 7) {
            const VS16 w = evenBytes(a);
            const VS16 even = evenBytes(d) + scaled(evenBytes(s), w), odd = oddBytes(d) + scaled(oddBytes(s), w);
            return joinBytes(even < 255 ? even : VS16{} + 255, odd < 255 ? odd : VS16{} + 255);
        } else if constexpr (Op == 8) {
            const VS16 w = evenBytes(a);
            const VS16 even = evenBytes(d) - scaled(evenBytes(s), w), odd = oddBytes(d) - scaled(oddBytes(s), w);
            return joinBytes(even > 0 ? even : VS16{}, odd > 0 ? odd : VS16{});
        } else if constexpr (Op == 9) {
            // Sums reach 255 x 255: unsigned lanes.
            const VU16 w = reinterpret_cast<VU16>(evenBytes(a)), inverse = 255 - w;
            const VU16 se = reinterpret_cast<VU16>(evenBytes(s)), so = reinterpret_cast<VU16>(oddBytes(s));
            const VU16 de = reinterpret_cast<VU16>(evenBytes(d)), dodd = reinterpret_cast<VU16>(oddBytes(d));
            const VU16 even = ((((se * de) >> 8) * w) + de * inverse) >> 8;
            const VU16 odd = ((((so * dodd) >> 8) * w) + dodd * inverse) >> 8;
            return joinBytes(reinterpret_cast<VS16>(even), reinterpret_cast<VS16>(odd));
        } else if constexpr (Op == 10) {
            const V8 m = mix(s, d, a);
            return pickIf(brightness(m) < brightness(d), m, d & colour());
        } else {
            static_assert(Op == 11, "no such partial operation");
            const VS16 w = evenBytes(a);
            const V8 t = joinBytes(scaled(evenBytes(s), w), scaled(oddBytes(s), w));
            return pickIf(brightness(t) > brightness(d), t, d & colour());
        }
    }

    // Weight 0 keeps the destination, 255 applies the operation in full.
    template <int Op>
    RASTRIX_VECTOR_INLINE V8 weighted(V8 s, V8 d, V8 a) {
        const V8 r = select(reinterpret_cast<V8>(a == 255), full<Op>(s, d, a), partial<Op>(s, d, a));
        return select(reinterpret_cast<V8>(a == 0), d, r);
    }

    // As weighted(), but pixels all of weight 0 keep the destination and all
    // of weight 255 take the full operation without computing the mix.
    template <int Op>
    RASTRIX_VECTOR_INLINE V8 weightedRun(V8 s, V8 d, V8 a) {
        if (allZero(a)) return d;
        if (allFull(a)) return full<Op>(s, d, a);
        return weighted<Op>(s, d, a);
    }

    // Each pixel's weight in all four of its byte lanes.
    RASTRIX_VECTOR_INLINE V8 spread(V32 weights) {
        const V32 twice = weights | (weights << 8);
        return reinterpret_cast<V8>(twice | (twice << 16));
    }

    // One weight byte per pixel.
    typedef uint8_t VW __attribute__((vector_size(kPixels)));
    RASTRIX_VECTOR_INLINE VW loadWeights(const uint8_t* p) {
        VW w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    // 0: every weight 0, 1: every weight 255, 2: anything else.
    RASTRIX_VECTOR_INLINE int weightRun(VW w) {
        if constexpr (kPixels == 4) {
            uint32_t x;
            std::memcpy(&x, &w, sizeof x);
            return x == 0 ? 0 : x == ~0u ? 1 : 2;
        } else {
            uint64_t x[kPixels / 8];
            std::memcpy(x, &w, sizeof x);
            uint64_t any = 0, all = ~uint64_t{0};
            for (uint64_t v : x) any |= v, all &= v;
            return any == 0 ? 0 : all == ~uint64_t{0} ? 1 : 2;
        }
    }
    // The kPixels weights at p, each in all four byte lanes of its pixel. Every
    // 16-byte lane gets the weights it needs from its own bytes, so the
    // compiler can use a byte shuffle within lanes (and no wider read follows
    // a narrower write, which would stall).
    RASTRIX_VECTOR_INLINE V8 spreadWeights(const uint8_t* p) {
        uint64_t lanes[Bytes / 8] = {};
        if constexpr (Bytes == 16) {
            uint32_t w;
            std::memcpy(&w, p, sizeof w);
            lanes[0] = w;
        } else {
            uint64_t w[kPixels / 8];
            std::memcpy(w, p, sizeof w);
            for (int i = 0; i < Bytes / 8; ++i) lanes[i] = w[i % (kPixels / 8)];
        }
        V64 v;
        std::memcpy(&v, lanes, sizeof v);
        return spreadLanes(reinterpret_cast<V8>(v), std::make_index_sequence<Bytes>{});
    }
    template <size_t... I>
    RASTRIX_VECTOR_INLINE V8 spreadLanes(V8 v, std::index_sequence<I...>) {
        return __builtin_shufflevector(v, v, (20 * (I / 16) + (I % 16) / 4)...);
    }

    // The source's alpha byte, and that weighted by a transparency t
    // (0..255): (a t + 127) / 255 without a division.
    RASTRIX_VECTOR_INLINE V8 alphaWeights(V8 s) { return spread(reinterpret_cast<V32>(s) >> 24); }
    RASTRIX_VECTOR_INLINE V8 alphaTimesTransparency(V8 s, uint32_t t) {
        const V32 y = (reinterpret_cast<V32>(s) >> 24) * t + 127;
        return spread((y + 1 + (y >> 8)) >> 8);
    }
};

}  // namespace vec888

#undef RASTRIX_VECTOR_INLINE

#endif
