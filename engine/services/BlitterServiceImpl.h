#pragma once

#include <atomic>

#include "BlitterServices.h"
#include "core/Lock.h"
#include "services/BlitterServiceWrapper.h"

// BlitterServiceWrapper over the 'BLIT' table of the blitter plug-in. The
// plug-in keeps its key state in globals, so blits are serialised here.
// A null table (or a null entry) makes a wrapper that does nothing.
class BlitterServiceImpl : public BlitterServiceWrapper {
public:
    explicit BlitterServiceImpl(BlitterServices* table);
    ~BlitterServiceImpl() override = default;

    bool blit(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect,
              BlitParameters& parameters) override;

    // The lock every holder of the 'BLIT' table must hold around its blits.
    Lock* getLock() { return &lock; }

private:
    BlitterServices* table;
    Lock lock;
    std::atomic<bool> reportedMissing{false};
};
