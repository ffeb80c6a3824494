/*
 * Dispatches blits through two tables indexed by mode, one for same-size copies and one for scaled
 * copies, and holds the clipping helpers the entries use. blit and blitExtended build a parameter
 * block for run. run narrows the clip to the destination bitmap, clips a same-size source to the
 * source bitmap or refuses a scaled source that leaves it, then calls the entry for the mode.
 * Entries turn rectangles into walkers with CheckBound or InitBlit. Unset slots hold EmptyBlit, so
 * every in-range mode can be called.
 */
#include "BaseBlitter.h"

#include <algorithm>
#include <iterator>

namespace {

// Equal sizes choose the same-size table; any other pair is scaled.
bool sameSize(const CRect& a, const CRect& b) {
    return rectWidth(a) == rectWidth(b) && rectHeight(a) == rectHeight(b);
}

bool isEmptyRect(const CRect& r) { return rectWidth(r) <= 0 || rectHeight(r) <= 0; }

// Disjoint rectangles give a result whose right or bottom lies before its left or top, which
// isEmptyRect treats as empty.
CRect intersect(const CRect& a, const CRect& b) {
    CRect r;
    r.top = std::max(a.top, b.top);
    r.left = std::max(a.left, b.left);
    r.bottom = std::min(a.bottom, b.bottom);
    r.right = std::min(a.right, b.right);
    return r;
}

bool inside(const CRect& r, const CRect& bounds) {
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

// A same-size blit draws only the part of the source rectangle that lies in
// the source bitmap; the destination rectangle follows the cut.
void clipSourceSameSize(CRect& src, CRect& dst, const CRect& bounds) {
    // Each side moves both rectangles by the same amount, so the same pixels stay paired: src.left
    // -3 against bounds.left 0 moves both lefts right by 3.
    int d = bounds.left - src.left;
    if (d > 0) { src.left = static_cast<int16_t>(src.left + d); dst.left = static_cast<int16_t>(dst.left + d); }
    d = bounds.top - src.top;
    if (d > 0) { src.top = static_cast<int16_t>(src.top + d); dst.top = static_cast<int16_t>(dst.top + d); }
    d = src.right - bounds.right;
    if (d > 0) { src.right = static_cast<int16_t>(src.right - d); dst.right = static_cast<int16_t>(dst.right - d); }
    d = src.bottom - bounds.bottom;
    if (d > 0) { src.bottom = static_cast<int16_t>(src.bottom - d); dst.bottom = static_cast<int16_t>(dst.bottom - d); }
}

}  // namespace

bool CheckBound(SameSizeBlitter& w, const uint8_t* srcPixels, uint8_t* dstPixels, const CRect* srcRect,
                CRect* dstRect, long srcRowBytes, long dstRowBytes, const BlitParameters* params, int shift) {
    const CRect& ref = params->referenceRect;
    int width = rectWidth(*srcRect);
    int rows = rectHeight(*srcRect);
    // shift is the log2 of bytes per pixel: left 10 with shift 2 starts 40 bytes into the row.
    const uint8_t* src = srcPixels + static_cast<int64_t>(srcRect->top) * srcRowBytes +
                         (static_cast<int64_t>(srcRect->left) << shift);
    // Only the left and top cuts move the source pointer; right and bottom cuts just shorten the
    // counts.
    int d = dstRect->right - ref.right;
    if (d > 0) { width -= d; dstRect->right = ref.right; }
    d = ref.left - dstRect->left;
    // With dst left 5 and clip left 8, the source skips 3 pixels and width shrinks by 3.
    if (d > 0) { src += static_cast<int64_t>(d) << shift; width -= d; dstRect->left = ref.left; }
    d = dstRect->bottom - ref.bottom;
    if (d > 0) { rows -= d; dstRect->bottom = ref.bottom; }
    d = ref.top - dstRect->top;
    if (d > 0) { src += static_cast<int64_t>(d) * srcRowBytes; rows -= d; dstRect->top = ref.top; }
    w.src = src;
    w.srcRowBytes = srcRowBytes;
    w.dst = dstPixels + static_cast<int64_t>(dstRect->top) * dstRowBytes + (static_cast<int64_t>(dstRect->left) << shift);
    w.dstRowBytes = dstRowBytes;
    // A rectangle wholly outside the clip leaves negative counts: nothing to draw.
    w.rows = std::max(rows, 0);
    w.width = std::max(width, 0);
    return w.rows > 0 && w.width > 0;
}

bool InitBlit(ScalledBlitter& w, const uint8_t* srcPixels, uint8_t* dstPixels, const CRect* srcRect,
              const CRect* dstRect, long srcRowBytes, long dstRowBytes, const BlitParameters* params, int shift) {
    const CRect& ref = params->referenceRect;
    w = ScalledBlitter{};
    w.srcWidth = rectWidth(*srcRect);
    w.srcRows = rectHeight(*srcRect);
    w.dstWidth = rectWidth(*dstRect);
    w.dstRows = rectHeight(*dstRect);
    w.srcRowBytes = srcRowBytes;
    w.dstRowBytes = dstRowBytes;
    // An empty source has nothing to sample and an empty destination nothing to fill.
    if (w.srcWidth <= 0 || w.srcRows <= 0 || w.dstWidth <= 0 || w.dstRows <= 0) {
        w.dstRows = 0;
        w.dstWidth = 0;
        return false;
    }
    // A 16.16 fixed-point step: a source 100 wide drawn 50 wide gives 2 << 16, two source pixels
    // for each destination pixel.
    w.xStep = (w.srcWidth << 16) / w.dstWidth;
    w.yStep = (w.srcRows << 16) / w.dstRows;
    w.src = srcPixels + static_cast<int64_t>(srcRect->top) * srcRowBytes + (static_cast<int64_t>(srcRect->left) << shift);

    int top = dstRect->top;
    if (top < ref.top) {
        // Rows hidden above the clip are skipped by starting the accumulator where they would have
        // ended: 3 hidden rows with yStep 2 << 16 start at 6 << 16.
        w.yStart = static_cast<int64_t>(ref.top - top) * w.yStep;
        // Visible rows run from the clip top to the destination bottom; any bottom cut comes off
        // next.
        w.dstRows = dstRect->bottom - ref.top;
        top = ref.top;
    }
    int d = dstRect->bottom - ref.bottom;
    if (d > 0) w.dstRows -= d;

    int left = dstRect->left;
    if (left < ref.left) {
        w.xStart = static_cast<int64_t>(ref.left - left) * w.xStep;
        w.dstWidth = dstRect->right - ref.left;
        left = ref.left;
    }
    d = dstRect->right - ref.right;
    if (d > 0) w.dstWidth -= d;

    w.dst = dstPixels + static_cast<int64_t>(top) * dstRowBytes + (static_cast<int64_t>(left) << shift);
    if (w.dstRows <= 0 || w.dstWidth <= 0) {
        w.dstRows = 0;
        w.dstWidth = 0;
        return false;
    }
    return true;
}

// Does nothing; fills every slot without a registered entry.
void EmptyBlit(const uint8_t*, uint8_t*, CRect*, CRect*, long, long, BlitParameters*) {}

// Returns 1 when the rectangles overlap. Either a corner of one lies inside the other, or they
// cross with no corner of either inside the other.
int TouchRect(CRect* a, CRect* b) {
    if (!a || !b) return 0;
    // The unsigned casts let one comparison reject both sides: an x left of r wraps to a huge
    // value and fails.
    auto in = [](const CRect& r, int x, int y) {
        return static_cast<uint32_t>(x - r.left) < static_cast<uint32_t>(rectWidth(r)) &&
               static_cast<uint32_t>(y - r.top) < static_cast<uint32_t>(rectHeight(r));
    };
    auto corners = [&](const CRect& r, const CRect& other) {
        return in(other, r.left, r.top) || in(other, r.left, r.bottom - 1) || in(other, r.right - 1, r.top) ||
               in(other, r.right - 1, r.bottom - 1);
    };
    if (corners(*b, *a) || corners(*a, *b)) return 1;
    // a spans b top to bottom, and a's left edge lies within b's width.
    if (a->top < b->top && a->bottom > b->bottom && b->left < a->left && a->left < b->right) return 1;
    // The same cross with the roles turned: a spans b across, and its top edge lies within b's
    // height.
    if (a->left < b->left && a->right > b->right && b->top < a->top && a->top < b->bottom) return 1;
    return 0;
}

BaseBlitter::BaseBlitter() {
    // Filled first so that no slot is ever null.
    std::fill(std::begin(mScaled), std::end(mScaled), &EmptyBlit);
    std::fill(std::begin(mSameSize), std::end(mSameSize), &EmptyBlit);
    resetBlitterProcPtrs();
}

void BaseBlitter::resetBlitterProcPtrs() {
    // Only the copy slots are reset; every other slot keeps its entry.
    mSameSize[BLIT_OP_COPY] = kBaseCopySameSize;
    mScaled[BLIT_OP_COPY] = kBaseCopyScaled;
}

void BaseBlitter::setBlitter(int mode, int scaled, BlitEntry entry) {
    // Out-of-range modes are ignored, and a null entry becomes EmptyBlit, so the tables stay
    // callable.
    if (mode < 0 || mode >= kBlitModeCount) return;
    (scaled ? mScaled : mSameSize)[mode] = entry ? entry : &EmptyBlit;
}

void BaseBlitter::run(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect, long srcRowBytes,
                      long dstRowBytes, long mode, BlitParameters* params, const CRect& srcBounds,
                      const CRect& dstBounds) {
    // Checked before indexing either table.
    if (mode < 0 || mode >= kBlitModeCount) return;
    // Never draw outside the destination bitmap, whatever the clip rectangle says.
    params->referenceRect = intersect(params->referenceRect, dstBounds);
    // A clip wholly outside the destination bitmap draws nothing.
    if (isEmptyRect(params->referenceRect)) return;
    if (sameSize(*srcRect, *dstRect)) {
        // The source clip is written into both rectangles before the entry reads them.
        clipSourceSameSize(*srcRect, *dstRect, srcBounds);
        mSameSize[mode](srcPixels, dstPixels, srcRect, dstRect, srcRowBytes, dstRowBytes, params);
    } else {
        // A scaled blit samples its whole source rectangle: it must lie in the source.
        if (!inside(*srcRect, srcBounds)) return;
        mScaled[mode](srcPixels, dstPixels, srcRect, dstRect, srcRowBytes, dstRowBytes, params);
    }
}

void BaseBlitter::blit(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect,
                       long srcRowBytes, long dstRowBytes, CRect* clipRect, long mode, const CRect& srcBounds,
                       const CRect& dstBounds) {
    BlitParameters local{};
    local.referenceRect = *clipRect;
    // The top byte of mode carries flags and the low 24 bits the mode index: 0x01000002 gives
    // flags 0x01000000 and mode 2.
    local.modeFlags = static_cast<int32_t>(static_cast<uint32_t>(mode & 0xFF000000));
    local.transparency = 128;
    local.mode = static_cast<int32_t>(mode & 0xFFFFFF);
    run(srcPixels, dstPixels, srcRect, dstRect, srcRowBytes, dstRowBytes, mode & 0xFFFFFF, &local, srcBounds,
        dstBounds);
}

void BaseBlitter::blitExtended(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect,
                               long srcRowBytes, long dstRowBytes, long mode, BlitParameters* params,
                               const CRect& srcBounds, const CRect& dstBounds) {
    if (!params) return;
    CRect& ref = params->referenceRect;
    // A reference rectangle shrunk to one point is replaced by the destination rectangle. This one
    // change stays in the caller's block.
    if (ref.left == ref.right && ref.top == ref.bottom) ref = *dstRect;
    // The loops work on a copy: the caller's block keeps its transparency, and
    // the clip may be narrowed to the destination bitmap.
    BlitParameters local = *params;
    local.transparency = std::clamp(params->transparency, 0, 255);
    // For these modes a transparency of 0 draws nothing, and 255 after the clamp is drawn as a
    // plain copy.
    if (mode == BLIT_OP_TRANS || mode == 3) {
        if (local.transparency == 0) return;
        if (local.transparency > 254) mode = BLIT_OP_COPY;
    }
    run(srcPixels, dstPixels, srcRect, dstRect, srcRowBytes, dstRowBytes, mode, &local, srcBounds, dstBounds);
}
