/*
 * Builds an event holding copies of the element ids and their sizes, matched index for index.
 */
#include "model/SizeVisualElementsEvent.h"

SizeVisualElementsEvent::SizeVisualElementsEvent(Signal signal, const std::vector<long long>& elementIds,
                                                 const std::vector<SizeI>& sizes)
    : Event(signal), elementIds(elementIds), sizes(sizes) {}
