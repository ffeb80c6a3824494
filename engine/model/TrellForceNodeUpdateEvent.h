/*
 * Carries its own copy of one node, so receivers can change it through the non-const getter
 * without touching the sender's node.
 */
#pragma once

#include "core/Event.h"
#include "model/TrellForceNode.h"

// One TrellForce node (its own copy).
class TrellForceNodeUpdateEvent : public Event {
public:
    TrellForceNodeUpdateEvent(Signal signal, const TrellForceNode& node) : Event(signal), node(node) {}

    TrellForceNode& getTrellForceNode() { return node; }

private:
    TrellForceNode node;
};
