// rastrix: the 'BLIT' service. Entry point, service table and the two blit
// entries in front of the base blitter.

#include <cstring>
#include <new>

#include "BaseBlitter.h"
#include "BlitterGlobals.h"
#include "Blitters.h"
#include "ColorConversion.h"
#include "LuminanceBlitter.h"
#include "MaskGenerators.h"
#include "PluginEntry.h"

// The two pointers stay null until initBlitterService and become null again at application end;
// Blit and BlitExtended return early while gBaseBlitter is null.
BlitterServices gBlittersService;
BaseBlitter* gBaseBlitter = nullptr;
LuminanceBlitter* gLuminanceBlitter = nullptr;

namespace {

// Pixel rows must hold the bitmap's width, and pixel (0, 0) is its first pixel.
bool usableBitmap(const CBitMap* b, int shift) {
    // Addresses are computed from offset 0, so negative bounds are refused. A row must hold the
    // right edge: right 100 with shift 2 needs at least 400 row bytes. A bitmap with right at or
    // below 0 passes.
    if (!b || !b->data) return false;
    if (b->bounds.top < 0 || b->bounds.left < 0) return false;
    return b->bounds.right <= 0 || b->rowBytes >= (static_cast<int64_t>(b->bounds.right) << shift);
}

int pixelShift() {
    const int shift = gBlittersService.pixelSizeShift;
    // Any value outside 0 to 2 falls back to 2, the value init sets.
    return shift >= 0 && shift <= 2 ? shift : 2;
}

void Blit(CBitMap* src, CBitMap* dst, CRect* srcRect, CRect* dstRect, long mode) {
    BaseBlitter* base = gBaseBlitter;
    if (!base || !usableBitmap(src, pixelShift()) || !usableBitmap(dst, pixelShift())) return;
    // A null rectangle means the whole bitmap. The blitter writes clipped sides into these copies,
    // never into the caller's rectangles.
    CRect srcCopy = srcRect ? *srcRect : src->bounds;
    CRect dstCopy = dstRect ? *dstRect : dst->bounds;
    // A plain blit is clipped to the whole destination bitmap.
    CRect clip = dst->bounds;
    base->blit(static_cast<const uint8_t*>(src->data), static_cast<uint8_t*>(dst->data), &srcCopy, &dstCopy,
               src->rowBytes, dst->rowBytes, &clip, mode, src->bounds, dst->bounds);
}

void BlitExtended(CBitMap* src, CBitMap* dst, CRect* srcRect, CRect* dstRect, long mode, BlitParameters* params) {
    BaseBlitter* base = gBaseBlitter;
    if (!base || !usableBitmap(src, pixelShift()) || !usableBitmap(dst, pixelShift())) return;
    CRect srcCopy = srcRect ? *srcRect : src->bounds;
    CRect dstCopy = dstRect ? *dstRect : dst->bounds;
    base->blitExtended(static_cast<const uint8_t*>(src->data), static_cast<uint8_t*>(dst->data), &srcCopy, &dstCopy,
                       src->rowBytes, dst->rowBytes, mode, params, src->bounds, dst->bounds);
}

void EndChromaBlitterService() {
    // Pointers are cleared after delete, so later blits return at once and a later init builds new
    // objects.
    releaseDirectKeys();
    delete gLuminanceBlitter;
    gLuminanceBlitter = nullptr;
    delete gBaseBlitter;
    gBaseBlitter = nullptr;
}

int initBlitterService(EffectCommunicator* com) {
    // The shared entry has filled the version word and the communicator.
    gBlittersService.head.reserved0 = 0;
    gBlittersService.head.reserved1 = 0;
    // With nothrow, a failed allocation leaves null, which is reported below as 1. Objects left
    // from an earlier init are kept.
    if (!gLuminanceBlitter) gLuminanceBlitter = new (std::nothrow) LuminanceBlitter();
    if (!gBaseBlitter) gBaseBlitter = new (std::nothrow) BaseBlitter();
    if (!gLuminanceBlitter || !gBaseBlitter) {
        plugin_entry::log("initBlitterService: out of memory\n");
        return 1;
    }
    // Four bytes a pixel: shift 2 and 32 bits go together.
    gBlittersService.pixelSizeShift = 2;
    gBlittersService.bitsPerPixel = 32;
    std::memset(gBlittersService.reserved3, 0, sizeof gBlittersService.reserved3);
    gBlittersService.HSVTORGB = &HSVTORGB;
    gBlittersService.InitLuminanceBlitter = &InitLuminanceBlitter;
    gBlittersService.computeAndBlendPixels888 = &computeAndBlendPixels888;
    gBlittersService.GenerateMask = &GenerateMask;
    gBlittersService.ConvertColor = &ConvertColor;
    gBlittersService.Blit = &Blit;
    gBlittersService.BlitExtended = &BlitExtended;
    gBlittersService.TouchRect = &TouchRect;
    RegisterBlitters(com);
    plugin_entry::log("initBlitterService\n");
    return 0;
}

const ServicePluginDefinition kDefinition{kServiceBlitter, &gBlittersService.head, nullptr, &initBlitterService};

}  // namespace

extern "C" __attribute__((visibility("default"))) int plugin_main(EffectCommunicator* com) {
    if (!com) return 0;
    switch (com->command) {
    case ComGetEffectInfos:
        if (com->effectInfos) com->effectInfos->word16 = 0x10000;
        return 0;
    case ComInitService:
        // A refusing plug-in leaves a zeroed table behind.
        if (!com->hostData || com->hostData->version <= kLowestRefusedHostVersion)
            std::memset(&gBlittersService, 0, sizeof gBlittersService);
        // Then goes on to the shared dispatch like any other command.
        break;
    // These commands need only a zero result and are not dispatched.
    case ComEndService:
    case ComApplicationStart:
        com->result = 0;
        return 0;
    case ComApplicationEnd:
        // Frees the blitters; a later init builds them again.
        EndChromaBlitterService();
        com->result = 0;
        return 0;
    default:
        break;
    }
    // Every other command, including service start-up, goes to the shared entry with this
    // plug-in's definition.
    return plugin_entry::dispatch(com, kDefinition);
}
