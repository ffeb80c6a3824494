/*
 * Copies the ids and both size lists. It does not check that the three lists have equal lengths,
 * so callers must keep them parallel.
 */
#include "model/ResizeVisualElementsEvent.h"

ResizeVisualElementsEvent::ResizeVisualElementsEvent(Signal signal, const std::vector<long long>& elementIds,
                                                     const std::vector<SizeI>& oldSizes,
                                                     const std::vector<SizeI>& newSizes)
    : Event(signal), elementIds(elementIds), oldSizes(oldSizes), newSizes(newSizes) {}
