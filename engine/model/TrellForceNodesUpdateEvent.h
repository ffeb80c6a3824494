#pragma once

#include <memory>
#include <vector>

#include "core/Event.h"
#include "model/TrellForceNode.h"

// A list of TrellForce nodes (its own deep copy).
class TrellForceNodesUpdateEvent : public Event {
public:
    typedef std::vector<std::unique_ptr<TrellForceNode>> NodeList;

    TrellForceNodesUpdateEvent() : Event(NoSignal) {}
    TrellForceNodesUpdateEvent(Signal signal, const NodeList& nodes);

    const NodeList& getTrellForceDevices() const { return nodes; }

private:
    NodeList nodes;
};
