/*
 * Forwards each blit to the plug-in's extended blit entry, passing the mode as its own argument
 * and inside the parameter block. Without a table or entry it logs once and draws nothing.
 */
#include "services/BlitterServiceImpl.h"

#include "core/Trace.h"

BlitterServiceImpl::BlitterServiceImpl(BlitterServices* table) : table(table) {}

bool BlitterServiceImpl::blit(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect,
                              BlitParameters& parameters) {
    if (!table || !table->BlitExtended) {
        // Every frame blits: say it once, not forty times a second.
        if (!reportedMissing.exchange(true))
            T_StaticSingleton<Trace>::Instance().UserError("Blitter service unavailable: nothing is drawn.");
        return false;
    }
    // True only means the entry was called, because its result is not checked.
    table->BlitExtended(source, destination, sourceRect, destinationRect, static_cast<long>(parameters.mode),
                        &parameters);
    return true;
}
