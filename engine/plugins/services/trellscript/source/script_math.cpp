/*
 * Converts packed 0xRRGGBB colours to HSV and back, with hue as a fraction of a turn (0 to 1) and
 * -1 for a colour with no hue. It also averages two hues around the circle and builds the HSV
 * midpoint of two colours. While doing so it adds to a running error how far the plain RGB
 * midpoint's brightness strays from that midpoint.
 */
#include "script_math.h"

#include <algorithm>
#include <cmath>

namespace {

// Scales one channel byte to 0..1; for 0xFF8000 with shift 8 the byte is 0x80, giving 128/255,
// about 0.502.
float byteOf(uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }

HSV toHSV(uint32_t colour) { return ColorRGBtoHSV(byteOf(colour, 16), byteOf(colour, 8), byteOf(colour, 0)); }

}  // namespace

HSV ColorRGBtoHSV(float r, float g, float b) {
    float v = std::max(r, std::max(g, b));
    float m = std::min(r, std::min(g, b));
    float d = v - m;
    // Black or grey has no hue: the hue is -1 and the saturation 0, leaving only the brightness.
    if (v == 0.0f || d == 0.0f) return HSV{-1.0f, 0.0f, v};
    HSV out{0.0f, d / v, v};
    // The hue is first found in sixths from the largest channel; for r=1, g=0.5, b=0 it is
    // (0.5-0)/1 = 0.5, then 0.5/6, about 0.083.
    if (r == v)
        out.h = (g - b) / d;
    else if (g == v)
        out.h = (b - r) / d + 2.0f;
    else
        out.h = (r - g) / d + 4.0f;
    out.h /= 6.0f;
    // A red-led colour with more blue than green gives a negative hue, which is wrapped into 0..1.
    if (out.h < 0.0f) out.h += 1.0f;
    return out;
}

void ColorHSVTORGB(float h, float s, float v, uint8_t& r, uint8_t& g, uint8_t& b) {
    if (s == 0.0f) {
        r = g = b = static_cast<uint8_t>(v * 255.0f);
        return;
    }
    // The sector is the sixth of the circle the hue falls in; h=0.5 gives i=3 and f=0, so the
    // colour is (p, p, V).
    int i = static_cast<int>(std::trunc(h * 6.0f));
    float f = h * 6.0f - static_cast<float>(i);
    auto V = static_cast<uint8_t>(v * 255.0f);
    auto p = static_cast<uint8_t>((1.0f - s) * v * 255.0f);
    auto q = static_cast<uint8_t>((1.0f - f * s) * v * 255.0f);
    auto t = static_cast<uint8_t>((1.0f - (1.0f - f) * s) * v * 255.0f);
    switch (i) {
    case 0: r = V, g = t, b = p; break;
    case 1: r = q, g = V, b = p; break;
    case 2: r = p, g = V, b = t; break;
    case 3: r = p, g = q, b = V; break;
    case 4: r = t, g = p, b = V; break;
    case 5: r = V, g = p, b = q; break;
    default: break;
    }
}

uint32_t ColorHSVTORGB(float h, float s, float v) {
    uint8_t r = 0, g = 0, b = 0;
    ColorHSVTORGB(h, s, v, r, g, b);
    return 0xFF000000u + (static_cast<uint32_t>(r) << 16) + (static_cast<uint32_t>(g) << 8) + b;
}

// Tries two midpoints, the plain mean and that mean moved half a turn and wrapped, and keeps the
// one nearer to its closer input. For a=0.9 and b=0.1, m1=0.5 is 0.4 from both, while m2=0.0 is
// 0.1 from b, so the result is 0.0.
float CircleAverage(float a, float b) {
    float m1 = (a + b) / 2.0f;
    float whole = (a + b + 1.0f) / 2.0f;
    float m2 = whole - std::floor(whole);
    float d1 = std::min(std::fabs(a - m1), std::fabs(b - m1));
    float d2 = std::min(std::fabs(a - m2), std::fabs(b - m2));
    return d2 > d1 ? m1 : m2;
}

uint32_t ColorInterpolateHSV(uint32_t c1, uint32_t c2, float& error) {
    HSV a = toHSV(c1);
    HSV b = toHSV(c2);
    float hue = CircleAverage(a.h, b.h);
    float saturation = (a.s + b.s) / 2.0f;
    float value = (a.v + b.v) / 2.0f;
    uint32_t mid = 0;
    // Shifts 0, 8 and 16 cover blue, green and red, leaving mid's alpha at zero. Each byte moves
    // 127/256 of the way toward c2: from 0 toward 255 this gives 126.
    for (int shift = 0; shift <= 16; shift += 8) {
        int x = static_cast<int>((c1 >> shift) & 0xFF);
        int y = static_cast<int>((c2 >> shift) & 0xFF);
        int m = std::min(255, x + (y - x) * 127 / 256);
        mid |= static_cast<uint32_t>(m) << shift;
    }
    // Only the error is raised here; the colour returned is always the HSV midpoint.
    error += std::fabs(toHSV(mid).v - value);
    return ColorHSVTORGB(hue, saturation, value);
}
