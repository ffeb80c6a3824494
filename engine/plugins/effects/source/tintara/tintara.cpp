/*
 * Builds the Tintara filter from a record and runs one colour pass per render. The constructor
 * fills identity tables first. For a 16- or 32-bit destination it then copies the record and fills
 * any missing defaults; every other case sets setupFailed, which stops Render. Render picks
 * solarize, posterize or the hue effects by filterMode, or, when channelFilter is set, one of 32
 * kernels by red source and quantised channels, and may then smooth the destination in place.
 * Lib_StartTintaraEffect binds the shared gEffectCom to the caller's bitmaps before building the
 * filter.
 */
#include "tintara.h"

#include <cstring>

#include "ByteCurve.h"
#include "Pixels.h"
#include "filter_services/filter_services.h"
#include "mixerlib.h"

Tintara::Tintara(CEffectBase* context, const tintara_effect_datas* datas) : CRenderInterface(context) {
    // Channels that are never quantised map through the identity.
    for (int k = 0; k < 256; ++k) channelTables[k][0] = channelTables[k][1] = channelTables[k][2] = static_cast<uint8_t>(k);
    // The tone tables also start as identity: 256 entries for 8-bit channels and 32 for five-bit
    // ones.
    for (int k = 0; k < 256; ++k) toneTable32[k] = static_cast<uint8_t>(k);
    for (int k = 0; k < 32; ++k) toneTable16[k] = static_cast<uint8_t>(k);
    if (ok && srcBitMap) {
        // Without the work bitmap the passes still walk only what both pictures share.
        makeWorkBitMapIfNotSameSize();
        bitDepth = dstBitMap->bitsPerPixel;
        if ((bitDepth == 16 || bitDepth == 32) && datas) {
            filterDatas = *datas;
            filterDatas.SetDefaultValuesIfNeeded(context);
            return;
        }
    }
    setupFailed = 1;
}

// foldedTable is made by HSVEffects and kept until here.
Tintara::~Tintara() { fxFree(foldedTable); }

bool Tintara::parameterStrength(int& value) const {
    // Slots run from 0 to 15; the slot value is halved.
    if (filterDatas.parameterIndex > 15) {
        value = 0;
        return false;
    }
    value = com->parameters[filterDatas.parameterIndex] >> 1;
    return true;
}

namespace {

template <typename Layout>
FX_PIXEL_LOOP void toneRow(const typename Layout::Pixel* in, typename Layout::Pixel* out, int width,
                           const uint8_t* __restrict curve) {
    for (int x = 0; x < width; ++x) {
        const typename Layout::Pixel p = in[x];
        out[x] = Layout::pack(curve[Layout::red(p)], curve[Layout::green(p)], curve[Layout::blue(p)]);
    }
}

template <typename Layout>
void mapTone(CBitMap* source, CBitMap* destination, int width, int height, const uint8_t* curve) {
    using Pixel = typename Layout::Pixel;
    for (int y = 0; y < height; ++y)
        toneRow<Layout>(reinterpret_cast<const Pixel*>(rowOf(source, y)), reinterpret_cast<Pixel*>(rowOf(destination, y)),
                        width, curve);
}

}  // namespace

void Tintara::mapThroughToneTable() {
    const int width = walkWidth(), height = walkHeight();
    // Each depth needs a matching destination depth and format; any other mix leaves the
    // destination unwritten.
    if (bitDepth == 32 && dstBitMap->bitsPerPixel == 32 && pixelFormat == kFormat32) {
        for (int y = 0; y < height; ++y)
            curveRow32(reinterpret_cast<const uint32_t*>(rowOf(srcBitMap, y)), reinterpret_cast<uint32_t*>(rowOf(dstBitMap, y)),
                       width, toneTable32, 0);
    }
    else if (bitDepth == 16 && dstBitMap->bitsPerPixel == 16 && pixelFormat == kFormat565)
        mapTone<Rgb565>(srcBitMap, dstBitMap, width, height, toneTable16);
    else if (bitDepth == 16 && dstBitMap->bitsPerPixel == 16 && pixelFormat == kFormat555)
        mapTone<Rgb555>(srcBitMap, dstBitMap, width, height, toneTable16);
}

void Tintara::Render() {
    if (setupFailed || !IsOK()) return;
    if (!filterDatas.channelFilter) {
        // Modes come in pairs that share one pass; 0 or anything above 6 runs no pass, though
        // smoothing still may.
        switch (filterDatas.filterMode) {
        case 1:
        case 2: Solarize(); break;
        case 3:
        case 4: Posterize(); break;
        case 5:
        case 6: HSVEffects(); break;
        default: break;
        }
    } else {
        using Kernel = int (Tintara::*)();
        // Indexed by red source, then by the letters read as bits (T = 1).
        static constexpr Kernel kKernels[4][8] = {
            {&Tintara::FilterFFF1, &Tintara::FilterFFT1, &Tintara::FilterFTF1, &Tintara::FilterFTT1,
             &Tintara::FilterTFF1, &Tintara::FilterTFT1, &Tintara::FilterTTF1, &Tintara::FilterTTT1},
            {&Tintara::FilterFFF2, &Tintara::FilterFFT2, &Tintara::FilterFTF2, &Tintara::FilterFTT2,
             &Tintara::FilterTFF2, &Tintara::FilterTFT2, &Tintara::FilterTTF2, &Tintara::FilterTTT2},
            {&Tintara::FilterFFF3, &Tintara::FilterFFT3, &Tintara::FilterFTF3, &Tintara::FilterFTT3,
             &Tintara::FilterTFF3, &Tintara::FilterTFT3, &Tintara::FilterTTF3, &Tintara::FilterTTT3},
            {&Tintara::FilterFFF4, &Tintara::FilterFFT4, &Tintara::FilterFTF4, &Tintara::FilterFTT4,
             &Tintara::FilterTFF4, &Tintara::FilterTFT4, &Tintara::FilterTTF4, &Tintara::FilterTTT4},
        };
        const int red = filterDatas.channelSource[0];
        // quantizeBits {3, 0, 2} give 4 | 1 = 5, which selects FilterTFT.
        const int letters = (filterDatas.quantizeBits[0] > 0 ? 4 : 0) | (filterDatas.quantizeBits[1] > 0 ? 2 : 0) |
                            (filterDatas.quantizeBits[2] > 0 ? 1 : 0);
        // A red source outside 1..4 runs no filter.
        if (red >= 1 && red <= 4) (this->*kKernels[red - 1][letters])();
    }
    if (filterDatas.smoothOutput) {
        static const float kNoKernel[9] = {};
        // Runs after whichever pass ran, on the destination in place.
        ZandrelFilterBitmap(dstBitMap, dstBitMap, 2, kNoKernel, 0, 1.0f, 1.0f);
    }
}

PRISMATICA_EXPORT void* Lib_StartTintaraEffect(const tintara_effect_datas* record, CBitMap* source,
                                               CBitMap* destination) {
    if (!record) return nullptr;
    gEffectCom.source = source;
    // With no destination the filter writes over its source; gEffectCom is shared, so each start
    // rebinds its bitmaps.
    gEffectCom.destination = destination ? destination : source;
    // Returns null when allocation fails; the caller owns the filter.
    return new (std::nothrow) Tintara(&gEffectCom, record);
}
