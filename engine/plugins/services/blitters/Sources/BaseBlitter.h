#ifndef RASTRIX_BASEBLITTER_H
#define RASTRIX_BASEBLITTER_H

// The dispatcher behind Blit and BlitExtended: the mode table, the choice
// between same-size and scaled entries, and the clipping every blit shares.

#include <cstdint>

#include "BlitterServices.h"

typedef void (*BlitEntry)(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect,
                          long srcRowBytes, long dstRowBytes, BlitParameters* params);

// Walker of a same-size blit.
struct SameSizeBlitter {
    const uint8_t* src;
    int64_t srcRowBytes;
    uint8_t* dst;
    int64_t dstRowBytes;
    int64_t rows;
    int64_t width;
};

// Walker of a scaled (nearest neighbour, 16.16 fixed point) blit.
struct ScalledBlitter {
    const uint8_t* src;
    int64_t srcRowBytes;
    uint8_t* dst;
    int64_t dstRowBytes;
    int64_t dstRows;
    int64_t dstWidth;
    int64_t srcRows;
    int64_t srcWidth;
    int64_t yStep;
    int64_t yStart;
    int64_t xStep;
    int64_t xStart;
};

// Fills the walker and clips the destination against the block's reference
// rectangle, writing the clipped sides back into dstRect. False when nothing
// is left to draw.
bool CheckBound(SameSizeBlitter& w, const uint8_t* srcPixels, uint8_t* dstPixels, const CRect* srcRect,
                CRect* dstRect, long srcRowBytes, long dstRowBytes, const BlitParameters* params, int shift);

// Fills the scaled walker: steps from the two rectangles, the destination
// clipped against the reference rectangle. False when nothing is left to draw.
bool InitBlit(ScalledBlitter& w, const uint8_t* srcPixels, uint8_t* dstPixels, const CRect* srcRect,
              const CRect* dstRect, long srcRowBytes, long dstRowBytes, const BlitParameters* params, int shift);

void EmptyBlit(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect, long srcRowBytes,
               long dstRowBytes, BlitParameters* params);

int TouchRect(CRect* a, CRect* b);

class BaseBlitter {
public:
    BaseBlitter();

    void resetBlitterProcPtrs();
    void setBlitter(int mode, int scaled, BlitEntry entry);

    // srcBounds and dstBounds are the bitmaps' bounds: the source rectangle is
    // kept inside the source and nothing is drawn outside the destination.
    void blit(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect, long srcRowBytes,
              long dstRowBytes, CRect* clipRect, long mode, const CRect& srcBounds, const CRect& dstBounds);
    void blitExtended(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect,
                      long srcRowBytes, long dstRowBytes, long mode, BlitParameters* params,
                      const CRect& srcBounds, const CRect& dstBounds);

private:
    void run(const uint8_t* srcPixels, uint8_t* dstPixels, CRect* srcRect, CRect* dstRect, long srcRowBytes,
             long dstRowBytes, long mode, BlitParameters* params, const CRect& srcBounds, const CRect& dstBounds);

    BlitEntry mScaled[kBlitModeCount];
    BlitEntry mSameSize[kBlitModeCount];
};

// The plain copies the table starts with before the modes are registered.
extern const BlitEntry kBaseCopySameSize;
extern const BlitEntry kBaseCopyScaled;

#endif
