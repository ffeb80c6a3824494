/*
 * Stores both pointers as given, null included, without copying the visuals, so the pointers refer
 * to the live objects.
 */
#include "model/VisualPositionElementReplacementEvent.h"

VisualPositionElementReplacementEvent::VisualPositionElementReplacementEvent(Signal signal,
                                                                             const VisualPositionElement* oldElement,
                                                                             const VisualPositionElement* newElement)
    : Event(signal), oldElement(oldElement), newElement(newElement) {}
