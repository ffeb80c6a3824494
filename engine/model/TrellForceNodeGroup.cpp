/*
 * Keeps a group's output states in a map keyed by position and reaches them by output number
 * through linear scans, so each lookup or width change makes one pass over the group.
 */
#include "model/TrellForceNodeGroup.h"

// A key already present keeps its state; only new keys are added.
void TrellForceNodeGroup::addOutputStates(const OutputStateMap& states) {
    for (const auto& entry : states) outputStates.emplace(entry.first, entry.second);
}

TrellForceNodeOutputState* TrellForceNodeGroup::getTrellForceOutputState(unsigned outputNumber) {
    for (auto& entry : outputStates)
        if (entry.second.getOutputNumber() == outputNumber) return &entry.second;
    return nullptr;
}

// Also rewrites every output's format, so each output keeps the group's format.
void TrellForceNodeGroup::setFormatID(unsigned f) {
    formatId = f;
    for (auto& entry : outputStates) entry.second.setFormatID(f);
}

void TrellForceNodeGroup::setOutputWidth(unsigned outputNumber, unsigned w) {
    for (auto& entry : outputStates)
        if (entry.second.getOutputNumber() == outputNumber) entry.second.setWidth(w);
}
