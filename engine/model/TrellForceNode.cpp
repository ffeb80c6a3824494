/*
 * Builds a node from the three records the Trell-Net service gives, then finds or changes outputs
 * across its groups. The text fields are fixed-size arrays that may fill their whole size with no
 * zero byte, so fieldText stops at the first zero byte or at the array's end.
 */
#include "model/TrellForceNode.h"

#include <cstring>

namespace {

// For an 8-byte field holding "ABC" followed by zeros the result is "ABC"; with no zero byte all 8
// bytes are taken.
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

// Every number starts at zero; the strings and both lists start empty.
TrellForceNode::TrellForceNode()
    : id(0),
      manufacturerId(0),
      numberOfOutputs(0),
      majorVersion(0),
      minorVersion(0),
      interfaceType(0),
      numberOfFormats(0),
      groupSize(0) {}

TrellForceNode::TrellForceNode(const TrellNetNames& names, const TrellNetInterfaceDecription& description,
                               const TrellNetInterfaceFormat& format)
    : id(description.nodeId),
      manufacturerId(description.manufacturerId),
      manufacturer(fieldText(names.manufacturer, sizeof names.manufacturer)),
      deviceName(fieldText(names.name, sizeof names.name)),
      numberOfOutputs(description.numOutputs),
      majorVersion(description.majorVersion),
      minorVersion(description.minorVersion),
      interfaceType(description.interfaceType),
      numberOfFormats(format.numFormats),
      groupSize(format.groupSize) {}

// The first match in group order wins, and the result is null when no group has that output.
TrellForceNodeOutputState* TrellForceNode::getTrellForceOutputState(unsigned outputNumber) {
    for (TrellForceNodeGroup& g : groups)
        if (TrellForceNodeOutputState* s = g.getTrellForceOutputState(outputNumber)) return s;
    return nullptr;
}

// Every group is searched, so each state with that output number gets the width, not just the
// first one found.
void TrellForceNode::setOutputWidth(unsigned outputNumber, unsigned w) {
    for (TrellForceNodeGroup& g : groups) g.setOutputWidth(outputNumber, w);
}
