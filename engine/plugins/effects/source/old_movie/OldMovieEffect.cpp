/*
 * Ages each frame like old film. At a limited update rate, it maps the source to grey through a
 * table graded from a dark to a light colour, adding a random flicker per frame and grain per
 * pixel. It then paints dust in the table's darkest entry. The constructor builds the table for
 * the destination depth and sets initFailed if that fails, after which Render does nothing.
 */
#include "OldMovieEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Pixels.h"
#include "mixerlib.h"
#include "simple_random.h"

namespace {

constexpr int32_t kSetupVersion = 2302;

void loadDefaults(old_movie_effect_datas& d) {
    d.setupVersion = kSetupVersion;
    d.limitRate = 1;
    d.updatesPerSecond = 15;
    d.scratches = 1;
    d.jitter = 1;
    d.blackAndWhite = 1;
    d.flicker = 1;
    d.grain = 1;
    // Colour components are 16-bit, so 0xFF00 is full light; the tables keep only the high bits.
    d.lightColor.red = d.lightColor.green = d.lightColor.blue = 0xFF00;
    d.darkColor.red = d.darkColor.green = d.darkColor.blue = 0;
}

// A signed number from `bits` bits of v starting at `low`.
inline int signedField(uint32_t v, int low, int bits) {
    // Shifts the field to the top of the word, then back down with sign extension. With low 12 and
    // bits 4, 0xF000 gives -1 and 0x7000 gives 7.
    return static_cast<int32_t>(v << (32 - low - bits)) >> (32 - bits);
}

// Luminance plus its noise, through the grey table.
template <typename Pixel, int Mask, bool Is565>
FX_PIXEL_LOOP void greyRow(const Pixel* in, Pixel* out, int n, const int16_t* __restrict offsets,
                           const Pixel* __restrict table) {
    for (int x = 0; x < n; ++x) {
        const uint32_t p = in[x];
        int luminance;
        if constexpr (sizeof(Pixel) == 4)
            luminance = static_cast<int>((p & 0xFF) + 2 * ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) >> 1;
        else if constexpr (Is565)
            luminance = static_cast<int>(((p >> 11) & 31) + ((p >> 5) & 63) + (p & 31));
        else
            luminance = static_cast<int>(((p >> 10) & 31) + 2 * ((p >> 5) & 31) + (p & 31));
        // The mask wraps negative indices into the table's top quarter, which repeats the darkest
        // entry, while overflow past the grade lands on repeats of the lightest. Luminance 3 with
        // offset -5 reads entry 254 of a 256-entry table, the dark colour.
        out[x] = table[(luminance + offsets[x]) & Mask];
    }
}

}  // namespace

void oldMovieRecordFor(old_movie_effect_datas& record, bool dirty) {
    std::memset(&record, 0, sizeof record);
    loadDefaults(record);
    record.scratches = dirty ? 1 : 0;
}

GreyTable::~GreyTable() { fxFree(table); }

// Grades 512 entries for 32 bits or 128 for 16 bits, then pads the rest with the lightest and
// darkest entries; 8 bits only allocates. Returns 0 on a failed allocation or any other depth.
int GreyTable::InitTable(ZandrelEffectColorSpec dark, ZandrelEffectColorSpec light, int bitsPerPixel, int format) {
    fxFree(table);
    table = nullptr;
    if (bitsPerPixel == 32) {
        uint32_t* t = fxAllocArray<uint32_t>(1024);
        if (!t) return 0;
        const int darkC[3] = {dark.red, dark.green, dark.blue}, lightC[3] = {light.red, light.green, light.blue};
        for (int c = 0; c < 3; ++c) {
            // With dark 0 and light 0xFF00, the step is 32640, so entry 511 gets (511 * 32640) >>
            // 16 = 254 in each channel. Red goes to bits 16 to 23.
            const int step = (lightC[c] - darkC[c]) >> 1;
            const int shift = 16 - 8 * c;
            for (int i = 0; i < 512; ++i)
                t[i] |= static_cast<uint32_t>(((darkC[c] * 256 + i * step) >> 16) & 0xFF) << shift;
        }
        for (int i = 512; i < 768; ++i) t[i] = t[511];
        for (int i = 768; i < 1024; ++i) t[i] = t[0];
        table = t;
        return 1;
    }
    if (bitsPerPixel == 16) {
        uint16_t* t = fxAllocArray<uint16_t>(256);
        if (!t) return 0;
        const int sr = (light.red - dark.red) >> 7, sg = (light.green - dark.green) >> 7, sb = (light.blue - dark.blue) >> 7;
        for (int i = 0; i < 128; ++i) {
            const unsigned r = static_cast<unsigned>(dark.red + i * sr), g = static_cast<unsigned>(dark.green + i * sg),
                           b = static_cast<unsigned>(dark.blue + i * sb);
            // Format 2 packs 565 and any other format packs 555. With the default light, entry 127
            // has red 0xFD02, which gives the full 5-bit red field either way.
            t[i] = static_cast<uint16_t>(format == 2 ? (r & 0xF800) | ((g >> 5) & 0x07E0) | ((b >> 11) & 0x1F)
                                                     : ((r >> 1) & 0x7C00) | ((g >> 6) & 0x03E0) | ((b >> 11) & 0x1F));
        }
        for (int i = 128; i < 192; ++i) t[i] = t[127];
        for (int i = 192; i < 256; ++i) t[i] = t[0];
        table = t;
        return 1;
    }
    if (bitsPerPixel == 8) {
        table = fxAllocArray<uint8_t>(256);
        return table ? 1 : 0;
    }
    return 0;
}

OldMovieEffect::OldMovieEffect(CEffectBase* context, const old_movie_effect_datas* datas) : CRenderInterface(context) {
    if (!CRenderInterface::IsOK()) return;
    initFailed = 0;
    colorDepth = dstBitMap->bitsPerPixel;
    // A 16-bit destination always gets format 1, so its grey table is packed as 555.
    tableFormat = colorDepth == 16 ? 1 : dstBitMap->pixelFormat;
    // A record of another version keeps its other fields, but loadDefaults overwrites the rate,
    // the effect switches and both colours.
    if (datas && datas->setupVersion == kSetupVersion) {
        setup = *datas;
    } else {
        if (datas) setup = *datas;
        loadDefaults(setup);
    }
    lastUpdateTime = 0;
    if (!greyTable.InitTable(setup.darkColor, setup.lightColor, colorDepth, tableFormat)) initFailed = 1;
    makeWorkBitMapIfSourceIsBigger();
    makeOutputBitMapIfSourceIsSmaller();
}

// The first call always renders and starts the clock, and without a rate limit every call renders.
// At 15 updates per second, a frame renders only once more than 66.67 time units have passed since
// the last one. A rate of 0 or less is stored back as 1.
int OldMovieEffect::ShouldUpdate() {
    const int64_t now = com->time;
    if (!renewed) {
        renewed = true;
        lastUpdateTime = now;
        return 1;
    }
    if (!setup.limitRate) return 1;
    if (setup.updatesPerSecond <= 0) setup.updatesPerSecond = 1;
    if (static_cast<double>(now - lastUpdateTime) > 1000.0 / setup.updatesPerSecond) {
        lastUpdateTime = now;
        return 1;
    }
    return 0;
}

void OldMovieEffect::Render() {
    if (initFailed) return;
    if (!ShouldUpdate()) return;
    copyToWorkBitMapIfNecessary();
    MakeBWImage(com);
    AddScratches(com);
    if (workBitMap && savedDstBitMap) copyBlit(workBitMap, savedDstBitMap, 1);
}

void OldMovieEffect::MakeBWImage(CEffectBase*) {
    if (!setup.blackAndWhite) {
        copyBlit(srcBitMap, dstBitMap, 1);
        return;
    }
    switch (colorDepth) {
    case 8: MakeBW8(com); break;
    case 16: MakeBW16_555(com); break;
    case 32: MakeBW32(com); break;
    default: break;
    }
}

void OldMovieEffect::MakeBW8(CEffectBase*) {
    const int width = walkWidth(), height = walkHeight();
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rowOf(srcBitMap, y);
        uint8_t* out = rowOf(dstBitMap, y);
        // 8-bit pixels get the bitwise complement of each byte; the grey table is not used.
        for (int x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(~in[x]);
    }
}

template <typename Pixel, int Shift, int GrainBits, int Mask, bool Is565>
void OldMovieEffect::makeGrey() {
    const uint32_t s = CPRandom();
    const int height = walkHeight(), width = walkWidth();
    if (!greyTable.table || height <= 0) return;
    // The flicker is the top bits of one random draw, signed: Shift 27 gives -16 to 15, and Shift
    // 25 gives -64 to 63.
    const int frameOffset = setup.flicker ? static_cast<int32_t>(s) >> Shift : 0;
    const Pixel* table = static_cast<const Pixel*>(greyTable.table);
    // The grain draws continue one sequence across frames, because the cursor is handed back with
    // resume once every row is done.
    FastRandom::Cursor noise = grainRandom.cursor();
    const bool grain = setup.grain == 1;
    // The noise of a stretch of pixels is drawn first (its draws form one
    // chain), then the stretch is looked up in one pass.
    constexpr int kStretch = 1024;
    // Stretches of 1024 keep the stack buffers a fixed size however wide the picture is.
    int16_t offsets[kStretch];
    uint32_t draws[kStretch];
    for (int y = 0; y < height; ++y) {
        const Pixel* in = reinterpret_cast<const Pixel*>(rowOf(srcBitMap, y));
        Pixel* out = reinterpret_cast<Pixel*>(rowOf(dstBitMap, y));
        for (int from = 0; from < width; from += kStretch) {
            const int n = std::min(kStretch, width - from);
            if (grain) {
                noise.drawMany(draws, n);
                for (int i = 0; i < n; ++i)
                    offsets[i] = static_cast<int16_t>(frameOffset + signedField(draws[i], 16 - GrainBits, GrainBits));
            } else {
                for (int i = 0; i < n; ++i) offsets[i] = static_cast<int16_t>(frameOffset);
            }
            greyRow<Pixel, Mask, Is565>(in + from, out + from, n, offsets, table);
        }
    }
    grainRandom.resume(noise);
}

void OldMovieEffect::MakeBW16_555(CEffectBase*) { makeGrey<uint16_t, 27, 4, 0xFF, false>(); }
void OldMovieEffect::MakeBW16_565(CEffectBase*) { makeGrey<uint16_t, 27, 4, 0xFF, true>(); }
void OldMovieEffect::MakeBW32(CEffectBase*) { makeGrey<uint32_t, 25, 6, 0x3FF, false>(); }

void OldMovieEffect::AddScratches(CEffectBase*) {
    if (!setup.scratches) return;
    // 16-bit pictures always take the 555 entry point; both 16-bit entry points draw the same way.
    if (colorDepth == 32)
        AddScratches32(com);
    else if (colorDepth == 16)
        AddScratches16_555(com);
}

template <typename Pixel>
void OldMovieEffect::addDust() {
    if (!greyTable.table) return;
    const Pixel dark = static_cast<const Pixel*>(greyTable.table)[0];
    const int H = walkHeight(), W = walkWidth();
    auto put = [&](int x, int y) {
        if (x >= 0 && x < W && y >= 0 && y < H) reinterpret_cast<Pixel*>(rowOf(dstBitMap, y))[x] = dark;
    };
    auto field = [](uint32_t s, uint32_t mask) { return (s >> 16) & mask; };
    uint32_t s = CPRandom();
    // One chance in 16 of a full-width line. Positions scale an 8-bit field by the picture size,
    // so field 128 on a 480-row picture gives row 240.
    if (field(s, 0xF) == 0) {
        s = CPRandom();
        const int y = static_cast<int>((field(s, 0xFF) * static_cast<uint32_t>(H)) >> 8);
        for (int x = 0; x < W; ++x) put(x, y);
    }
    s = CPRandom();
    // Three dots, each at its own random row and column.
    for (int dot = 0; dot < 3; ++dot) {
        const int y = static_cast<int>((field(s, 0xFF) * static_cast<uint32_t>(H)) >> 8);
        s = CPRandom();
        const int x = static_cast<int>((field(s, 0xFF) * static_cast<uint32_t>(W)) >> 8);
        put(x, y);
        s = CPRandom();
    }
    // One chance in 64, tested on the draw left over from the dots, of a half-disc blotch at the
    // left edge. It has radius H / 8 around row H / 4 - 1, and each row is filled from column 0
    // for sqrt(R^2 - i^2) pixels, so a 480-row picture gets radius 60 around row 119.
    if (field(s, 0x3F) == 0) {
        const int R = H >> 3;
        for (int i = 1 - R; R >= 1 && i <= R - 1; ++i) {
            const int y = (H >> 2) + i - 1;
            // The blotch is clipped to the row.
            const int run = static_cast<int>(std::sqrt(static_cast<double>(static_cast<float>(R * R - i * i))));
            for (int x = 0; x < run && x < W; ++x) put(x, y);
        }
    }
}

void OldMovieEffect::AddScratches16_555(CEffectBase*) { addDust<uint16_t>(); }
void OldMovieEffect::AddScratches16_565(CEffectBase*) { addDust<uint16_t>(); }
void OldMovieEffect::AddScratches32(CEffectBase*) { addDust<uint32_t>(); }

// With jitter on, each random draw with its top bit set moves the rectangle by one pixel: left for
// the first draw, up for the second.
CRect OldMovieEffect::CalcBlitRect(CEffectBase*) {
    CRect r = dstBitMap ? dstBitMap->bounds : CRect{0, 0, 0, 0};
    if (setup.jitter == 1) {
        const int32_t s1 = static_cast<int32_t>(CPRandom()), s2 = static_cast<int32_t>(CPRandom());
        if (s1 < 0) --r.left, --r.right;
        if (s2 < 0) --r.top, --r.bottom;
    }
    return r;
}
