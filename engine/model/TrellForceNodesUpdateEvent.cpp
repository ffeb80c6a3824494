/*
 * Deep-copies each non-null node into the event's own list; null entries are skipped.
 */
#include "model/TrellForceNodesUpdateEvent.h"

TrellForceNodesUpdateEvent::TrellForceNodesUpdateEvent(Signal signal, const NodeList& list) : Event(signal) {
    for (const auto& node : list)
        if (node) nodes.push_back(std::make_unique<TrellForceNode>(*node));
}
