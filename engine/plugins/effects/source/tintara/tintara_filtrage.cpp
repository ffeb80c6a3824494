// The channel filter: each output channel looks its own table up at an index
// taken from a chosen source (red, green, blue or grey) scaled by that
// channel's intensity, and may be inverted. One loop per combination of
// sources and pixel layout, so the pixel loops carry no tests.

#include "Pixels.h"
#include "tintara.h"

namespace {

// The per-frame inputs of the pixel loop: the intensity scaled so that 100 percent is 255, the XOR
// mask of each channel, and the shared tables.
struct FilterSetup {
    int32_t factor[3];
    uint8_t flip[3];
    const uint8_t (*tables)[3];
};

// Source code 1 red, 2 green, 3 blue, 4 grey, of 8-bit channel values.
template <int Source>
inline uint32_t sourceValue(uint32_t r, uint32_t g, uint32_t b) {
    if constexpr (Source == 1) return r;
    if constexpr (Source == 2) return g;
    if constexpr (Source == 3) return b;
    // Weights r, 1.5 g and 0.5 b, then multiplies by 85/256, about a third: white gives 764 * 85
    // >> 8 = 253.
    return ((r + g + (b >> 1) + (g >> 1)) * 85) >> 8;
}

inline uint8_t channelValue(const uint8_t (*__restrict tables)[3], int32_t factor, uint8_t flip, int c,
                            uint32_t source) {
    // Factor 255 on source 255 gives 254; 200 percent, factor 510, would reach 508 and is capped
    // at 255.
    uint32_t index = (static_cast<uint32_t>(factor) * source) >> 8;
    if (index > 255) index = 255;
    // A flip of 0xFF inverts the looked-up value.
    return tables[index][c] ^ flip;
}

template <int R, int G, int B, typename Layout>
FX_PIXEL_LOOP void filterRow(const typename Layout::Pixel* in, typename Layout::Pixel* out, int width,
                             const uint8_t (*__restrict tables)[3], int32_t kr, int32_t kg, int32_t kb, uint8_t fr,
                             uint8_t fg, uint8_t fb) {
    // Five-bit channels are widened to eight bits for the sources and tables, then narrowed back
    // when packed.
    constexpr int widen = 8 - Layout::kBits;
    for (int x = 0; x < width; ++x) {
        const typename Layout::Pixel p = in[x];
        const uint32_t r = static_cast<uint32_t>(Layout::red(p)) << widen;
        const uint32_t g = static_cast<uint32_t>(Layout::green(p)) << widen;
        const uint32_t b = static_cast<uint32_t>(Layout::blue(p)) << widen;
        const int vr = channelValue(tables, kr, fr, 0, sourceValue<R>(r, g, b));
        const int vg = channelValue(tables, kg, fg, 1, sourceValue<G>(r, g, b));
        const int vb = channelValue(tables, kb, fb, 2, sourceValue<B>(r, g, b));
        out[x] = Layout::pack(vr >> widen, vg >> widen, vb >> widen);
    }
}

template <int R, int G, int B, typename Layout>
void filterLoop(CBitMap* source, CBitMap* destination, int width, int height, const FilterSetup& f) {
    using Pixel = typename Layout::Pixel;
    for (int y = 0; y < height; ++y)
        filterRow<R, G, B, Layout>(reinterpret_cast<const Pixel*>(rowOf(source, y)),
                                   reinterpret_cast<Pixel*>(rowOf(destination, y)), width, f.tables, f.factor[0],
                                   f.factor[1], f.factor[2], f.flip[0], f.flip[1], f.flip[2]);
}

using FilterLoop = void (*)(CBitMap*, CBitMap*, int, int, const FilterSetup&);

template <int R, int G, int B>
FilterLoop pickLayout(int format, int bits) {
    if (format == kFormat32 && bits == 32) return &filterLoop<R, G, B, Rgb32>;
    if (format == kFormat555 && bits == 16) return &filterLoop<R, G, B, Rgb555>;
    if (format == kFormat565 && bits == 16) return &filterLoop<R, G, B, Rgb565>;
    // Any other format and depth gives no loop, and the destination is left unwritten.
    return nullptr;
}

template <int R, int G>
FilterLoop pickBlue(int blue, int format, int bits) {
    switch (blue) {
    case 1: return pickLayout<R, G, 1>(format, bits);
    case 2: return pickLayout<R, G, 2>(format, bits);
    case 3: return pickLayout<R, G, 3>(format, bits);
    case 4: return pickLayout<R, G, 4>(format, bits);
    default: return nullptr;
    }
}

template <int R>
FilterLoop pickLoop(int green, int blue, int format, int bits) {
    switch (green) {
    case 1: return pickBlue<R, 1>(blue, format, bits);
    case 2: return pickBlue<R, 2>(blue, format, bits);
    case 3: return pickBlue<R, 3>(blue, format, bits);
    case 4: return pickBlue<R, 4>(blue, format, bits);
    default: return nullptr;
    }
}

}  // namespace

// The red source is fixed per instantiation; the green and blue sources, the layout and the
// quantisation tables are settled on each call, and then one loop runs.
template <int RedSource>
int Tintara::channelFilter() {
    copyToWorkBitMapIfNecessary();
    FilterSetup f;
    for (int c = 0; c < 3; ++c) {
        // Intensity in percent: 100 gives 255 and 50 gives 127.
        f.factor[c] = static_cast<int32_t>(static_cast<int64_t>(filterDatas.channelIntensity[c]) * 255 / 100);
        f.flip[c] = filterDatas.invertChannel[c] ? 0xFF : 0;
        // Steps of 2^n for n up to 9; beyond that the staircase would start
        // before the table does.
        const int n = filterDatas.quantizeBits[c] > 9 ? 9 : filterDatas.quantizeBits[c];
        // An unquantised channel keeps its table column as it stands, which is identity unless an
        // earlier call quantised it.
        if (n <= 0) continue;
        const int step = 1 << n, half = step / 2;
        for (int k = 0; k < 256; ++k)
            channelTables[k][c] = static_cast<uint8_t>(k >= 257 - half ? 255 : (k + half - 1) - (k + half - 1) % step);
    }
    f.tables = channelTables;
    const FilterLoop loop =
        pickLoop<RedSource>(filterDatas.channelSource[1], filterDatas.channelSource[2], pixelFormat, dstBitMap->bitsPerPixel);
    // Green or blue sources outside 1..4 also give no loop.
    if (loop) loop(srcBitMap, dstBitMap, walkWidth(), walkHeight(), f);
    return 0;
}

// Each of the eight letter variants only calls channelFilter<n>, so the letters never change what
// runs.
#define TINTARA_DEFINE(letters, n) \
    int Tintara::Filter##letters##n() { return channelFilter<n>(); }
TINTARA_KERNELS(TINTARA_DEFINE)
#undef TINTARA_DEFINE
