/*
 * Turns a source bitmap into a keying mask, where each mask pixel gets one byte: the key curve
 * applied to the key-table entry of the source pixel that falls on it. GenerateMask sends
 * equal-sized bitmaps to the row-by-row walker and all others to the nearest-neighbour walker,
 * which steps through the source in 16.16 fixed point. Each entry point fills a walker, prepares
 * the shared luminance blitter's keys, picks a generator templated on source format and mask
 * layout, and checks that both buffers cover the area. It runs the generator only then, so any
 * failed step leaves the mask untouched.
 */
#include "MaskGenerators.h"

#include <cstring>

#include "BaseBlitter.h"
#include "BlitterGlobals.h"
#include "LuminanceBlitter.h"
#include "PixelFormats.h"

namespace {

// Where the mask value goes in one mask pixel.
template <int Bytes, int Offset>
struct MaskLayout {
    // Byte stride between mask pixels; only the byte at kOffset in each is written, and the other
    // bytes keep their values.
    static constexpr int kBytes = Bytes;
    static constexpr int kOffset = Offset;
};
using MaskA8 = MaskLayout<1, 0>;
using MaskAL88 = MaskLayout<2, 1>;
using MaskRGB32 = MaskLayout<4, 3>;

// The walkers share the layouts of the blit walkers.
struct ChromaLuma_SameSizeMaskGenerator : SameSizeBlitter {};
struct ChromaLuma_ScalledMaskGenerator : ScalledBlitter {};

template <class F>
inline typename F::Pixel pixelAt(const uint8_t* row, int64_t x) {
    typename F::Pixel p;
    // memcpy reads the pixel at any alignment, and the byte offset is computed in 64 bits.
    std::memcpy(&p, row + x * static_cast<int64_t>(sizeof p), sizeof p);
    return p;
}

template <class F>
inline const uint16_t* keyTable(const LuminanceBlitter& keys, const KeyState& k) {
    // 888 sources index the 21-bit table and the 16-bit formats the 15-bit one, fixed per format
    // by F::kWideKey.
    return F::kWideKey ? keys.index21(k) : keys.index15(k);
}

template <class F, class M>
void generateSameSize(ChromaLuma_SameSizeMaskGenerator& w, const LuminanceBlitter& keys, const KeyState& k) {
    const uint16_t* table = keyTable<F>(keys, k);
    for (int64_t y = 0; y < w.rows; ++y) {
        const uint8_t* s = w.src + y * w.srcRowBytes;
        uint8_t* d = w.dst + y * w.dstRowBytes + M::kOffset;
        // Two lookups per pixel: keyIndex maps the colour to a table slot, and that slot's entry
        // indexes k.curve, whose byte becomes the mask value.
        for (int64_t x = 0; x < w.width; ++x) d[x * M::kBytes] = k.curve[table[F::keyIndex(pixelAt<F>(s, x))]];
    }
}

template <class F, class M>
void generateScaled(ChromaLuma_ScalledMaskGenerator& w, const LuminanceBlitter& keys, const KeyState& k) {
    const uint16_t* table = keyTable<F>(keys, k);
    int64_t yPos = w.yStart;
    for (int64_t y = 0; y < w.dstRows; ++y, yPos += w.yStep) {
        // yPos is a 16.16 source row. With 100 source rows and 50 mask rows, yStep is 131072
        // (2.0), so mask row 3 reads source row 6; truncation makes the sampling nearest-neighbour
        // from the top.
        const uint8_t* s = w.src + (yPos >> 16) * w.srcRowBytes;
        uint8_t* d = w.dst + y * w.dstRowBytes + M::kOffset;
        int64_t x = 0;
        // x restarts at zero on every row. Because xStep * dstWidth never exceeds srcWidth << 16,
        // the last sample stays below srcWidth.
        for (int64_t j = 0; j < w.dstWidth; ++j, x += w.xStep)
            d[j * M::kBytes] = k.curve[table[F::keyIndex(pixelAt<F>(s, x >> 16))]];
    }
}

template <class Walker>
using Generator = void (*)(Walker&, const LuminanceBlitter&, const KeyState&);

// The generator for a source and mask format, or null when not supported.
template <class Walker, template <class, class> class Run>
Generator<Walker> pick(const CBitMap& src, const CBitMap& mask) {
    auto forMask = [&](auto format) -> Generator<Walker> {
        using F = decltype(format);
        // The 8-bit test comes first, so an 8-bit mask takes the one-byte layout whatever its
        // pixelFormat says.
        if (mask.bitsPerPixel == 8) return &Run<F, MaskA8>::run;
        if (mask.pixelFormat == BLIT_FORMAT_RGB32) return &Run<F, MaskRGB32>::run;
        if (mask.pixelFormat == BLIT_FORMAT_AL88) return &Run<F, MaskAL88>::run;
        return nullptr;
    };
    switch (src.pixelFormat) {
    case BLIT_FORMAT_RGB555: return forMask(Format555{});
    case BLIT_FORMAT_RGB565: return forMask(Format565{});
    case BLIT_FORMAT_RGB32: return forMask(Format888{});
    default: return nullptr;
    }
}

template <class F, class M>
struct SameSizeRun {
    static void run(ChromaLuma_SameSizeMaskGenerator& w, const LuminanceBlitter& keys, const KeyState& k) {
        generateSameSize<F, M>(w, keys, k);
    }
};

template <class F, class M>
struct ScaledRun {
    static void run(ChromaLuma_ScalledMaskGenerator& w, const LuminanceBlitter& keys, const KeyState& k) {
        generateScaled<F, M>(w, keys, k);
    }
};

// Sizes used only for the coverage check; they match the formats pick accepts.
int sourceBytes(const CBitMap& src) { return src.pixelFormat == BLIT_FORMAT_RGB32 ? 4 : 2; }
int maskBytes(const CBitMap& mask) {
    return mask.bitsPerPixel == 8 ? 1 : mask.pixelFormat == BLIT_FORMAT_RGB32 ? 4 : 2;
}

// Whether a bitmap holds rows x width pixels of the given size from pixel (0, 0).
bool holds(const CBitMap& b, int64_t rows, int64_t width, int bytesPerPixel) {
    // bounds.bottom and bounds.right serve as row and column counts from (0, 0).
    return b.data && rows > 0 && width > 0 && b.bounds.bottom >= rows && b.bounds.right >= width &&
           b.rowBytes >= width * bytesPerPixel;
}

// Builds the key curve of the block; false without key state.
bool prepareKeys(const BlitParameters* params) {
    LuminanceBlitter* keys = gLuminanceBlitter;
    if (!keys) return false;
    // Chroma keying selects mode 1 and any other key kind mode 0; both steps run before the
    // generator reads currentKeyState().
    keys->initLuminanceBlitter(params->keyKind == kBlitKeyKindChroma ? 1 : 0, params);
    keys->initTransparence(params);
    return true;
}

}  // namespace

void GenerateMask(CBitMap* src, CBitMap* mask, BlitParameters* params) {
    if (!src || !mask || !params) return;
    // Only exact equality in both dimensions takes the unscaled path; a mask one row shorter is
    // resampled.
    if (bitmapWidth(*src) == bitmapWidth(*mask) && bitmapHeight(*src) == bitmapHeight(*mask))
        GenerateMask_NoScale(src, mask, params);
    else
        GenerateMask_Scalled(src, mask, params);
}

void GenerateMask_NoScale(CBitMap* src, CBitMap* mask, BlitParameters* params) {
    if (!src || !mask || !params) return;
    ChromaLuma_SameSizeMaskGenerator w{};
    w.src = static_cast<const uint8_t*>(src->data);
    w.srcRowBytes = src->rowBytes;
    w.dst = static_cast<uint8_t*>(mask->data);
    w.dstRowBytes = mask->rowBytes;
    w.rows = src->bounds.bottom;
    w.width = src->bounds.right;
    // The same-size walker takes its extent from the source alone, and holds then requires the
    // mask to cover it too.
    if (!prepareKeys(params)) return;
    auto generator = pick<ChromaLuma_SameSizeMaskGenerator, SameSizeRun>(*src, *mask);
    if (!generator) return;
    if (!holds(*src, w.rows, w.width, sourceBytes(*src)) || !holds(*mask, w.rows, w.width, maskBytes(*mask))) return;
    generator(w, *gLuminanceBlitter, currentKeyState());
}

void GenerateMask_Scalled(CBitMap* src, CBitMap* mask, BlitParameters* params) {
    if (!src || !mask || !params) return;
    ChromaLuma_ScalledMaskGenerator w{};
    w.src = static_cast<const uint8_t*>(src->data);
    w.srcRowBytes = src->rowBytes;
    w.dst = static_cast<uint8_t*>(mask->data);
    w.dstRowBytes = mask->rowBytes;
    w.dstRows = mask->bounds.bottom;
    w.dstWidth = mask->bounds.right;
    w.srcRows = src->bounds.bottom;
    w.srcWidth = src->bounds.right;
    if (!prepareKeys(params)) return;
    auto generator = pick<ChromaLuma_ScalledMaskGenerator, ScaledRun>(*src, *mask);
    if (!generator) return;
    // An empty source has nothing to sample; an empty mask nothing to fill.
    if (!holds(*src, w.srcRows, w.srcWidth, sourceBytes(*src)) ||
        !holds(*mask, w.dstRows, w.dstWidth, maskBytes(*mask)))
        return;
    // holds has already made dstRows and dstWidth positive, so neither division is by zero. A mask
    // twice the source size gives a step of 32768 (0.5), which repeats each source pixel twice.
    w.yStep = (w.srcRows << 16) / w.dstRows;
    w.xStep = (w.srcWidth << 16) / w.dstWidth;
    w.yStart = 0;
    generator(w, *gLuminanceBlitter, currentKeyState());
}
