#pragma once

#include <atomic>

#include "BlitterServices.h"
#include "services/BlitterServiceWrapper.h"

// BlitterServiceWrapper over the 'BLIT' table of the blitter plug-in. The
// plug-in keeps its key state per thread and shares nothing else between
// blits, so blits from different threads run at once, unlocked.
// A null table (or a null entry) makes a wrapper that does nothing.
class BlitterServiceImpl : public BlitterServiceWrapper {
public:
    explicit BlitterServiceImpl(BlitterServices* table);
    ~BlitterServiceImpl() override = default;

    bool blit(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect,
              BlitParameters& parameters) override;

private:
    BlitterServices* table;
    std::atomic<bool> reportedMissing{false};
};
