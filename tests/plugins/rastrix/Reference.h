/*
 * Reference arithmetic for the blit modes on 0xAARRGGBB pixels: unmasked gives an operation at
 * full strength, and weighted blends it by a source weight. Most results are built by pack and
 * carry alpha 0. The exceptions are the whole pixels returned as is: s or d for COPY, MIN and MAX,
 * and d for weight 0 or an unknown op.
 */
#pragma once

// The pixel arithmetic of the blit modes on 0xAARRGGBB pixels, written out
// channel by channel, to check the plug-in's loops against.

#include <algorithm>
#include <cstdint>

namespace ref {

inline int ch(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
inline uint32_t pack(int r, int g, int b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
// Weights red 1, green 1.5 and blue 0.5 with integer halving; white gives 255+255+127+127 = 764.
inline int luma(uint32_t p) { return ch(p, 16) + ch(p, 8) + (ch(p, 8) >> 1) + (ch(p, 0) >> 1); }

template <class Fn>
uint32_t perChannel(uint32_t s, uint32_t d, Fn fn) {
    // Alpha is dropped.
    return pack(fn(ch(s, 16), ch(d, 16)), fn(ch(s, 8), ch(d, 8)), fn(ch(s, 0), ch(d, 0)));
}

// Operations: 1 COPY, 5 TRANS, 7 ADD, 8 SUB, 9 MUL, 10 MIN, 11 MAX.
inline uint32_t unmasked(int op, uint32_t s, uint32_t d, int w = 128) {
    switch (op) {
    case 1: return s;
    // The >>8 divides by 256, so a = 255, w = 255 and b = 0 give 65025>>8 = 254, not 255.
    case 5: return perChannel(s, d, [w](int a, int b) { return (a * w + b * (255 - w)) >> 8; });
    case 7: return perChannel(s, d, [](int a, int b) { return std::min(a + b, 255); });
    // Subtracts the source from the destination and clamps at 0.
    case 8: return perChannel(s, d, [](int a, int b) { return std::max(b - a, 0); });
    case 9: return perChannel(s, d, [](int a, int b) { return (a * b) >> 8; });
    // On equal luma, MIN and MAX both keep d.
    case 10: return luma(s) < luma(d) ? s : d;
    case 11: return luma(s) > luma(d) ? s : d;
    }
    // An unknown op leaves the destination unchanged.
    return d;
}

// The operation weighted by a source weight a (0..255).
inline uint32_t weighted(int op, uint32_t s, uint32_t d, int a) {
    // Weight 0 returns d with its alpha, and weight 255 defers to unmasked, so COPY at 255 gives s
    // exactly instead of the blend's 254.
    if (a == 0) return d;
    if (a == 255) return unmasked(op, s, d);
    switch (op) {
    case 1:
    case 5: return perChannel(s, d, [a](int x, int y) { return (x * a + y * (255 - a)) >> 8; });
    case 7: return perChannel(s, d, [a](int x, int y) { return std::min(y + ((x * a) >> 8), 255); });
    case 8: return perChannel(s, d, [a](int x, int y) { return std::max(y - ((x * a) >> 8), 0); });
    // Blends the product x*y/256 with the destination by the weight.
    case 9: return perChannel(s, d, [a](int x, int y) { return ((((x * y) >> 8) * a) + y * (255 - a)) >> 8; });
    case 10: {
        const uint32_t m = perChannel(s, d, [a](int x, int y) { return (x * a + y * (255 - a)) >> 8; });
        // Compares the blended colour, not the raw source, against d; d is returned with alpha
        // cleared.
        return luma(m) < luma(d) ? m : (d & 0xFFFFFF);
    }
    case 11: {
        // MAX scales the source by the weight without mixing in the destination.
        const uint32_t t = perChannel(s, d, [a](int x, int) { return (x * a) >> 8; });
        return luma(t) > luma(d) ? t : (d & 0xFFFFFF);
    }
    }
    return d;
}

}  // namespace ref
