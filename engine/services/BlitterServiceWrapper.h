#pragma once

#include "BlitterServices.h"
#include "bitmap.h"

// The engine's interface to the blitter service ('BLIT').
class BlitterServiceWrapper {
public:
    virtual ~BlitterServiceWrapper() = default;

    // Blits source rectangle of source into destination rectangle of destination
    // with the mode and keying of parameters. False only when there is no
    // blitter to call; the blitter's own verdict is not reported.
    virtual bool blit(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect,
                      BlitParameters& parameters) = 0;

    // A plain copy (mode 1, every other parameter zero), scaled to the
    // destination rectangle; null rectangles stand for the whole bitmaps.
    bool copy(CBitMap* source, CBitMap* destination, CRect* sourceRect = nullptr,
              CRect* destinationRect = nullptr) {
        BlitParameters parameters{};
        parameters.mode = 1;
        return blit(source, destination, sourceRect, destinationRect, parameters);
    }
};
