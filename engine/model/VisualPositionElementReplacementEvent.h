#pragma once

#include "core/Event.h"

class VisualPositionElement;

// A visual dropped onto the grid in place of another; neither is owned.
class VisualPositionElementReplacementEvent : public Event {
public:
    VisualPositionElementReplacementEvent(Signal signal, const VisualPositionElement* oldElement,
                                          const VisualPositionElement* newElement);

    const VisualPositionElement* getOldElement() const { return oldElement; }
    const VisualPositionElement* getNewElement() const { return newElement; }

private:
    const VisualPositionElement* oldElement;
    const VisualPositionElement* newElement;
};
