#pragma once

#include <memory>

#include "model/VisualPositionElement.h"
#include "model/VisualPositionElementReplacementEvent.h"

// A replacement whose new cue belongs to the event (the old one stays the
// sequence's): a receiver that keeps the new cue takes a copy.
class CueReplacementEvent : public VisualPositionElementReplacementEvent {
public:
    CueReplacementEvent(Signal signal, const VisualPositionElement* oldCue, std::unique_ptr<VisualPositionElement> newCue)
        : VisualPositionElementReplacementEvent(signal, oldCue, newCue.get()), owned(std::move(newCue)) {}

private:
    std::unique_ptr<VisualPositionElement> owned;
};
