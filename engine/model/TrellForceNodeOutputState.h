/*
 * A value copy of one output's report, tagged with an output number the caller supplies rather
 * than one read from the record. After construction only the format and the width can change, and
 * both are set through the group.
 */
#pragma once

#include <cstdint>
#include <string>

#include "TrellNetServices.h"

// What a TrellForce node reports about one of its outputs.
class TrellForceNodeOutputState {
public:
    TrellForceNodeOutputState(unsigned outputNumber, const TrellNetInterfaceOutputState& record);

    uint32_t getOutputNumber() const { return outputNumber; }
    uint32_t getFormatID() const { return formatId; }
    uint32_t getWidth() const { return width; }
    uint32_t getHeight() const { return height; }
    uint32_t getMeanPower() const { return meanPower; }
    uint32_t getPeakPower() const { return peakPower; }
    uint32_t getErrorCount() const { return errorCount; }
    uint32_t getState() const { return state; }
    std::string getStateDescription() const { return stateDescription; }

    // Called by the group for every state whenever the group's format changes.
    void setFormatID(unsigned value) { formatId = value; }
    void setWidth(unsigned value) { width = value; }

private:
    // Groups search their states by this number, not by their map key.
    uint32_t outputNumber;
    uint32_t formatId;
    uint32_t width;
    uint32_t height;
    uint32_t meanPower;
    uint32_t peakPower;
    uint32_t errorCount;
    uint32_t state;
    std::string stateDescription;
};
