/*
 * Maps the red, green and blue bytes of each 32-bit pixel in a row through one 256-entry curve,
 * clears the fourth byte and xors the word with a flip mask. curveRow32 picks a scalar loop or an
 * AVX-512 byte-permute loop once, on its first call, and every later call goes straight to that
 * choice.
 */
#include "ByteCurve.h"

#include <immintrin.h>

#include <cstdlib>
#include <cstring>

#include "Pixels.h"

namespace {

FX_PIXEL_LOOP void curveRowPlain(const uint32_t* in, uint32_t* out, int width, const uint8_t* __restrict curve,
                                 uint32_t flip) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        // Each channel is looked up at its own byte position and the fourth byte is left 0 before
        // the xor, so flip alone decides that byte.
        out[x] = ((static_cast<uint32_t>(curve[(p >> 16) & 0xFF]) << 16) |
                  (static_cast<uint32_t>(curve[(p >> 8) & 0xFF]) << 8) | curve[p & 0xFF]) ^
                 flip;
    }
}

// The curve in four registers of 64 entries; two two-register permutes look
// every byte up in the lower and the upper half, and bit 7 picks between them.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void curveRowPermute(const uint32_t* in, uint32_t* out, int width,
                                                                         const uint8_t* curve, uint32_t flip) {
    const __m512i t0 = _mm512_loadu_si512(curve), t1 = _mm512_loadu_si512(curve + 64);
    const __m512i t2 = _mm512_loadu_si512(curve + 128), t3 = _mm512_loadu_si512(curve + 192);
    const __m512i colour = _mm512_set1_epi32(0x00FFFFFF), flips = _mm512_set1_epi32(static_cast<int>(flip));
    int x = 0;
    for (; x < width; x += 16) {
        // The last pass may hold fewer than 16 pixels: width 20 gives a second pass at x 16 with
        // mask 0xF, so only four pixels are loaded and stored.
        const __mmask16 lanes = width - x >= 16 ? static_cast<__mmask16>(0xFFFF)
                                                : static_cast<__mmask16>((1u << (width - x)) - 1);
        const __m512i p = _mm512_maskz_loadu_epi32(lanes, in + x);
        const __m512i low = _mm512_permutex2var_epi8(t0, p, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, p, t3);
        // Each permute uses the low seven bits of a byte as its index into 128 table bytes; bit 7
        // of that same byte then picks the lower or the upper half, which covers all 256 entries.
        const __m512i looked = _mm512_mask_blend_epi8(_mm512_movepi8_mask(p), low, high);
        // The fourth byte was looked up too, so the and clears it to match the plain loop.
        _mm512_mask_storeu_epi32(out + x, lanes, _mm512_xor_si512(_mm512_and_si512(looked, colour), flips));
    }
}

using CurveRow = void (*)(const uint32_t*, uint32_t*, int, const uint8_t*, uint32_t);

// PRISMATICA_PIXELS=baseline keeps to the plain loop (to measure or test it).
CurveRow chooseCurveRow() {
    const char* choice = std::getenv("PRISMATICA_PIXELS");
    if (choice && std::strcmp(choice, "baseline") == 0) return &curveRowPlain;
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        return &curveRowPermute;
    return &curveRowPlain;
}

}  // namespace

void curveRow32(const uint32_t* in, uint32_t* out, int width, const uint8_t* curve, uint32_t flip) {
    static const CurveRow row = chooseCurveRow();
    row(in, out, width, curve, flip);
}
