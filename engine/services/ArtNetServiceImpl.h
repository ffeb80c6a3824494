#pragma once

#include <atomic>

#include "ArtNetServices.h"
#include "services/ArtNetServiceWrapper.h"

// ArtNetServiceWrapper over the 'ARTN' table. Called on the GUI thread only,
// so it takes no lock. A null table (or entry) makes a wrapper that does nothing.
class ArtNetServiceImpl : public ArtNetServiceWrapper {
public:
    explicit ArtNetServiceImpl(ArtNetService* table);
    ~ArtNetServiceImpl() override = default;

    void setArtNetAddres(int subnet, int universe) override;

private:
    ArtNetService* table;
    std::atomic<bool> reportedMissing{false};
};
