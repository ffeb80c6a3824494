/*
 * Base of the effects: binds an effect to the context's source and destination, keeps a copy of
 * the first frame, and offers work bitmaps that stand in for the source or the destination when
 * their sizes differ. The constructor sets ok only when every check and allocation succeeds.
 * srcBitMap and dstBitMap may later be redirected to workBitMap, with inputBitMap and
 * savedDstBitMap holding the real pictures, and the destructor releases both bitmaps the object
 * allocated.
 */
#include "RenderInterface.h"

#include <algorithm>

#include "Pixels.h"
#include "mixerlib.h"

CRenderInterface::CRenderInterface(CEffectBase* context)
    : startTime(-1),
      ok(false),
      dstHeight(0),
      dstWidth(0),
      srcHeight(0),
      srcWidth(0),
      bytesPerPixel(0),
      pixelShift(0),
      srcRowBytes(0),
      dstRowBytes(0),
      srcRowPad(0),
      dstRowPad(0),
      pixelFormat(0),
      backgroundRefresh(false),
      dstBitMap(nullptr),
      srcBitMap(nullptr),
      firstFrameCopy(nullptr),
      com(context),
      workBitMap(nullptr),
      inputBitMap(nullptr),
      savedDstBitMap(nullptr) {
    if (!com) return;
    CBitMap* source = com->source;
    CBitMap* destination = com->destination;
    // A picture whose rows do not hold its width is never walked.
    if (!walkable(source) || !walkable(destination)) return;
    srcBitMap = source;
    dstBitMap = destination;
    pixelFormat = destination->pixelFormat;
    bytesPerPixel = destination->bitsPerPixel / 8;
    // Source and destination must have the same bytes per pixel; on any early return ok stays
    // false and IsOK reports failure.
    if (source->bitsPerPixel / 8 != bytesPerPixel) return;
    pixelShift = bytesPerPixel == 4 ? 2 : bytesPerPixel == 2 ? 1 : 0;
    firstFrameCopy = com->comAllocBitmap(nullptr);
    if (!firstFrameCopy) return;
    Mixer_Blit(source, firstFrameCopy, &source->bounds, &firstFrameCopy->bounds, 1);
    // bytesPerPixel is set above first, because setSourceBitMap refuses a bitmap of any other
    // depth.
    setSourceBitMap(source);
    dstWidth = bitmapWidth(*destination);
    dstHeight = bitmapHeight(*destination);
    dstRowBytes = destination->rowBytes;
    // Pad is the bytes past the pixels in each row: width 10 at 4 bytes in 48-byte rows leaves 8.
    dstRowPad = dstRowBytes - dstWidth * bytesPerPixel;
    inputWidth = bitmapWidth(*source);
    inputHeight = bitmapHeight(*source);
    inputBits = source->bitsPerPixel;
    startTime = -1;
    ok = true;
}

CRenderInterface::~CRenderInterface() {
    if (com) {
        com->comReleaseBitmap(firstFrameCopy);
        com->comReleaseBitmap(workBitMap);
    }
}

bool CRenderInterface::IsOK() { return ok && srcBitMap != nullptr; }

void CRenderInterface::setSourceBitMap(CBitMap* bitmap) {
    if (!bitmap || bitmap->bitsPerPixel / 8 != bytesPerPixel) return;
    srcBitMap = bitmap;
    srcWidth = bitmapWidth(*bitmap);
    srcHeight = bitmapHeight(*bitmap);
    srcRowBytes = bitmap->rowBytes;
    srcRowPad = srcRowBytes - srcWidth * bytesPerPixel;
}

bool CRenderInterface::acceptsInput(const CBitMap* input) const {
    return walkable(input) && bitmapWidth(*input) == inputWidth && bitmapHeight(*input) == inputHeight &&
           input->bitsPerPixel == inputBits;
}

CBitMap* CRenderInterface::updateInputBitMap() {
    CBitMap* p = com ? com->source : nullptr;
    if (!p) return nullptr;
    inputBitMap = p;
    // A source already redirected to a work copy stays on it; copyToWorkBitMapIfNecessary copies
    // the new input into it.
    if (!workBitMap || srcBitMap != workBitMap) srcBitMap = p;
    return p;
}

bool CRenderInterface::isSameSize(const CBitMap* first, const CBitMap* second) {
    return first && second && bitmapWidth(*first) == bitmapWidth(*second) &&
           bitmapHeight(*first) == bitmapHeight(*second);
}

bool CRenderInterface::makeWorkBitMap() {
    CBitMap* work = com ? com->comAllocBitmap(nullptr) : nullptr;
    if (!work) return false;
    // The work copy takes the destination's size and depth, and the old source is kept as
    // inputBitMap to refresh it from.
    inputBitMap = srcBitMap;
    workBitMap = work;
    setSourceBitMap(workBitMap);
    return true;
}

bool CRenderInterface::makeWorkBitMapIfNotSameSize() {
    // With equal sizes nothing is allocated, and the answer is whether a work bitmap already
    // exists.
    if (isSameSize(srcBitMap, dstBitMap)) return workBitMap != nullptr;
    return makeWorkBitMap();
}

bool CRenderInterface::makeWorkBitMapIfSourceIsBigger() {
    if (srcBitMap && dstBitMap &&
        (bitmapWidth(*srcBitMap) > bitmapWidth(*dstBitMap) || bitmapHeight(*srcBitMap) > bitmapHeight(*dstBitMap)))
        makeWorkBitMap();
    return workBitMap != nullptr;
}

void CRenderInterface::copyToWorkBitMapIfNecessary() {
    // Only a work source is refreshed: a work output is the effect's to fill.
    if (workBitMap && inputBitMap && srcBitMap == workBitMap)
        Mixer_Blit(inputBitMap, workBitMap, &inputBitMap->bounds, &workBitMap->bounds, 1);
}

bool CRenderInterface::makeWorkOutputBitMap(const CRect* rectangle) {
    const CRect whole{0, 0, static_cast<int16_t>(srcHeight), static_cast<int16_t>(srcWidth)};
    if (!rectangle) rectangle = &whole;
    // The work output keeps the destination's depth, so the effect's pixel
    // loops (chosen by that depth) write what the bitmap holds.
    CBitMap* work = com && dstBitMap ? com->comAllocBitmap(rectangle, dstBitMap->bitsPerPixel) : nullptr;
    if (!work) return false;
    workBitMap = work;
    savedDstBitMap = dstBitMap;
    // From here the effect draws into the work bitmap, and the real destination is kept in
    // savedDstBitMap.
    dstBitMap = workBitMap;
    return true;
}

bool CRenderInterface::makeOutputBitMapIfSourceIsSmaller() {
    if (workBitMap || !srcBitMap || !dstBitMap) return false;
    if (bitmapWidth(*srcBitMap) < bitmapWidth(*dstBitMap) || bitmapHeight(*srcBitMap) < bitmapHeight(*dstBitMap))
        return makeWorkOutputBitMap(&srcBitMap->bounds);
    return false;
}

void CRenderInterface::copyBlit() { copyBlit(srcBitMap, dstBitMap, 1); }

void CRenderInterface::copyBlit(CBitMap* from, CBitMap* to, int mode) {
    if (!from || !to) return;
    Mixer_Blit(from, to, &from->bounds, &to->bounds, mode);
}

int CRenderInterface::walkWidth() const {
    if (!srcBitMap || !dstBitMap) return 0;
    // The smaller of the two sizes, so a loop over both pictures stays inside each.
    return std::max(0, std::min(bitmapWidth(*srcBitMap), bitmapWidth(*dstBitMap)));
}

int CRenderInterface::walkHeight() const {
    if (!srcBitMap || !dstBitMap) return 0;
    return std::max(0, std::min(bitmapHeight(*srcBitMap), bitmapHeight(*dstBitMap)));
}
