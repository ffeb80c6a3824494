#pragma once

#include <cstdint>
#include <map>

#include "model/TrellForceNodeOutputState.h"

// The outputs of a TrellForce node that share one LED protocol. States are
// keyed by their position inside the group; lookups by output number search them.
class TrellForceNodeGroup {
public:
    typedef std::map<uint32_t, TrellForceNodeOutputState> OutputStateMap;

    explicit TrellForceNodeGroup(unsigned formatId) : formatId(formatId) {}

    // A key already present keeps its first state.
    void addOutputState(unsigned key, const TrellForceNodeOutputState& state) { outputStates.emplace(key, state); }
    void addOutputStates(const OutputStateMap& states);
    const OutputStateMap& getOutputStates() const { return outputStates; }
    uint32_t getFormatID() const { return formatId; }
    TrellForceNodeOutputState* getTrellForceOutputState(unsigned outputNumber);
    void setFormatID(unsigned f);
    void setOutputWidth(unsigned outputNumber, unsigned w);

private:
    uint32_t formatId;
    OutputStateMap outputStates;
};
