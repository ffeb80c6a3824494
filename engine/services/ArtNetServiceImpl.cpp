/*
 * Forwards the Art-Net address to the service table's entry. Without a table or that entry, it
 * reports the missing service once through the trace and skips the call.
 */
#include "services/ArtNetServiceImpl.h"

#include "core/Trace.h"

ArtNetServiceImpl::ArtNetServiceImpl(ArtNetService* table) : table(table) {}

void ArtNetServiceImpl::setArtNetAddres(int subnet, int universe) {
    if (!table || !table->SetArtNetAddress) {
        if (!reportedMissing.exchange(true))
            T_StaticSingleton<Trace>::Instance().UserError("ArtNet service unavailable: address %d.%d not set.",
                                                           subnet, universe);
        return;
    }
    table->SetArtNetAddress(kArtNetHostPort, subnet, universe);
}
