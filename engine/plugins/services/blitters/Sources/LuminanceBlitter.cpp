#include "LuminanceBlitter.h"

#include <algorithm>
#include <memory>
#include <new>

#include "BlitterGlobals.h"
#include "ColorConversion.h"
#include "PixelFormats.h"

KeyState& currentKeyState() {
    // Zero-initialised per thread, so no constructor or destructor runs.
    static thread_local KeyState state;
    return state;
}

namespace {

// One curve entry from its value on the 0..255 scale.
uint8_t curveByte(double d, int64_t filter, float factor) {
    if (filter == kBlitMaskFilterReject) d = 255.0 - d;
    d = d * static_cast<double>(factor);
    // Odd slopes or transparencies may push the value out of range.
    d = std::clamp(d, 0.0, 255.0);
    return static_cast<uint8_t>(d);
}

uint16_t hueSaturationEntry(float r, float g, float b) {
    float h, s, v;
    RGBtoHSV(r, g, b, &h, &s, &v);
    if (h == -1.0f) return 0;
    return static_cast<uint16_t>(static_cast<int>(h * 255.0f) * 128 + static_cast<int>(s * 127.0f));
}

void buildLumaCurve(uint8_t* curve, int64_t lo, int64_t hi, int64_t s, int64_t filter, float factor) {
    const float k = 1.0f / static_cast<float>(s);
    for (int64_t i = 0; i < 3000; ++i) {
        float v;
        if (i < lo - s)
            v = 0.0f;
        else if (i < lo)
            v = static_cast<float>(i - (lo - s)) * k;
        else if (i <= hi)
            v = 1.0f;
        else if (i <= hi + s)
            v = static_cast<float>(hi + s - i) * k;
        else
            v = 0.0f;
        curve[i] = curveByte(255.0 * static_cast<double>(v), filter, factor);
    }
}

void buildChromaCurve(uint8_t* curve, int64_t lo, int64_t hi, int64_t s, int64_t filter, float factor) {
    const float k = 1.0f / static_cast<float>(s);
    float profile[256];
    // The hue circle wraps: the window and its ramps are laid three times.
    for (int64_t j = 0; j < 256; ++j) {
        float b = 0.0f;
        for (int64_t t = -256; t <= 256; t += 256) {
            if (lo + t <= j && j < hi + t) b = 1.0f;
        }
        for (int64_t t = -256; t <= 256; t += 256) {
            if (lo + t - s <= j && j < lo + t) b = std::max(b, static_cast<float>(j - (lo + t - s) + 1) * k);
            if (hi + t <= j && j < hi + t + s) b = std::max(b, static_cast<float>(hi + t + s - j) * k);
        }
        profile[j] = b;
    }
    for (int i = 0; i < kKeyCurveSize; ++i) {
        const int hue = (i >> 7) & 255;
        const int saturation = i & 127;
        // Nearly grey colours have no reliable hue: fade the key in over saturations 6..10.
        float weight = saturation <= 5 ? 0.0f : saturation <= 10 ? static_cast<float>(saturation - 5) * 0.2f : 1.0f;
        curve[i] = curveByte(static_cast<double>(weight) * (255.0 * static_cast<double>(profile[hue])), filter, factor);
    }
}

}  // namespace

LuminanceBlitter::LuminanceBlitter() {
    for (int i = 0; i < kKeyTable15Size; ++i) {
        const int r = (i >> 10) & 31, g = (i >> 5) & 31, b = i & 31;
        luma15[i] = static_cast<uint16_t>(66.0 * (0.114 * b + (0.587 * g + 0.299 * r)));
        hsv15[i] = hueSaturationEntry(static_cast<float>(r) / 31.0f, static_cast<float>(g) / 31.0f,
                                      static_cast<float>(b) / 31.0f);
    }
    for (int i = 0; i < kKeyTable21Size; ++i) {
        const int r = (i >> 14) & 127, g = (i >> 7) & 127, b = i & 127;
        luma21[i] = static_cast<uint16_t>(16.125985 * (0.114 * b + (0.587 * g + 0.299 * r)));
        hsv21[i] = hueSaturationEntry(static_cast<float>(r) / 127.0f, static_cast<float>(g) / 127.0f,
                                      static_cast<float>(b) / 127.0f);
    }
}

void LuminanceBlitter::initTransparence(const BlitParameters* params) {
    if (params) currentKeyState().transparency = std::clamp(params->transparency, 0, 255);
}

void LuminanceBlitter::initLuminanceBlitter(int chroma, const BlitParameters* params) {
    KeyState& k = currentKeyState();
    KeyCurveInputs in{};
    in.chroma = chroma ? 1 : 0;
    in.factor = 1.0f;
    if (!params) {
        // Without a block a luma key has nothing to go by; a chroma key has defaults.
        if (!chroma) return;
        in.center = 128;
        in.halfWidth = 32;
        in.slope = 5;
        in.filterType = kBlitMaskFilterReject;
    } else {
        if (params->mode == BLIT_OP_TRANS)
            in.factor = static_cast<float>(std::clamp(params->transparency, 0, 255)) / 255.0f;
        if (chroma) {
            in.center = params->maskCenter;
            in.halfWidth = params->maskWidth / 2;
            in.slope = params->maskSlope;
        } else {
            in.center = 8 * static_cast<int64_t>(params->maskCenter);
            in.halfWidth = 8 * static_cast<int64_t>(params->maskWidth);
            in.slope = 8 * static_cast<int64_t>(params->maskSlope);
        }
        if (in.slope == 0) in.slope = 1;
        in.filterType = params->maskFilterType;
    }
    if (k.curveValid && k.curveInputs == in) return;

    k.curveValid = true;
    k.curveInputs = in;
    const int64_t lo = in.center - in.halfWidth, hi = in.center + in.halfWidth;
    if (chroma)
        buildChromaCurve(k.curve, lo, hi, in.slope, in.filterType, in.factor);
    else
        buildLumaCurve(k.curve, lo, hi, in.slope, in.filterType, in.factor);
}

namespace {

// The curves a thread keeps direct tables for: a few keyed layers, each with
// its own key, drawn by one thread every frame.
constexpr int kDirectKeySlots = 4;

struct DirectKey {
    KeyCurveInputs inputs{};
    int uses = 0;  // blits with this curve so far
    bool built = false;
    std::unique_ptr<uint8_t[]> values;
};

// Set when the calling thread's tables are gone: at the end of the program
// they go before static objects whose destructors may still blit or end the
// service.
thread_local bool tDirectKeysGone = false;

// The calling thread's direct key tables, the curve used last in front.
struct DirectKeys {
    DirectKey slots[kDirectKeySlots];
    ~DirectKeys() { tDirectKeysGone = true; }
};

DirectKeys* currentDirectKeys() {
    if (tDirectKeysGone) return nullptr;
    static thread_local DirectKeys keys;
    return &keys;
}

}  // namespace

void releaseDirectKeys() {
    if (DirectKeys* keys = currentDirectKeys())
        for (DirectKey& d : keys->slots) d = DirectKey{};
}

const uint8_t* LuminanceBlitter::directKey21(const KeyState& k) const {
    DirectKeys* keys = currentDirectKeys();
    if (!k.curveValid || !keys) return nullptr;
    // Most recently used first.
    DirectKey* slots = keys->slots;
    DirectKey* const end = slots + kDirectKeySlots;
    DirectKey* found =
        std::find_if(slots, end, [&](const DirectKey& d) { return d.uses > 0 && d.inputs == k.curveInputs; });
    if (found == end) {
        found = end - 1;
        found->inputs = k.curveInputs;
        found->uses = 0;
        found->built = false;
    }
    std::rotate(slots, found, found + 1);
    DirectKey& d = slots[0];
    if (d.built) return d.values.get();
    if (++d.uses < 2) return nullptr;
    if (!d.values) d.values.reset(new (std::nothrow) uint8_t[kKeyTable21Size]);
    if (!d.values) return nullptr;
    const uint16_t* table = index21(k);
    uint8_t* out = d.values.get();
    for (uint32_t i = 0; i < kKeyTable21Size; ++i) {
        const uint32_t pixel = ((i & 0x1FC000) << 3) | ((i & 0x3F80) << 2) | ((i & 0x7F) << 1);
        out[Format888::blockedKeyIndex(pixel)] = k.curve[table[i]];
    }
    d.built = true;
    return out;
}

void InitLuminanceBlitter(int chroma, BlitParameters* params) {
    if (gLuminanceBlitter) gLuminanceBlitter->initLuminanceBlitter(chroma, params);
}

uint32_t computeAndBlendPixels888(uint32_t src, uint32_t dst) {
    const LuminanceBlitter* keys = gLuminanceBlitter;
    if (!keys) return 0;
    const KeyState& k = currentKeyState();
    const uint32_t a = k.curve[keys->index21(k)[Format888::keyIndex(src)]];
    if (a == 0) return dst;
    if (a == 255) return src;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a)) >> 8) << shift;
    }
    return out;
}
