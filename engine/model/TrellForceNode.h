/*
 * Holds one controller's identity, version and counts as the service reported them, plus the
 * format and group lists. Construction fills only the reported fields; callers add the formats and
 * groups afterwards through addFormat and addGroup. The counts are stored as reported and are not
 * checked against the sizes of the lists. The lists hold values, so a copied node has its own
 * groups and output states.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TrellNetServices.h"
#include "model/TrellForceNodeFormat.h"
#include "model/TrellForceNodeGroup.h"

// A LED controller of the network with several outputs, as the Trell-Net
// service describes it: its formats and its groups of outputs.
class TrellForceNode {
public:
    TrellForceNode();
    TrellForceNode(const TrellNetNames& names, const TrellNetInterfaceDecription& description,
                   const TrellNetInterfaceFormat& format);
    TrellForceNode(const TrellForceNode&) = default;
    TrellForceNode& operator=(const TrellForceNode&) = default;
    virtual ~TrellForceNode() = default;

    uint32_t getID() const { return id; }
    const std::string& getManufacturer() const { return manufacturer; }
    const std::string& getDeviceName() const { return deviceName; }
    uint32_t getGroupSize() const { return groupSize; }
    uint32_t getNumberOfOutputs() const { return numberOfOutputs; }
    const std::vector<TrellForceNodeFormat>& getFormats() const { return formats; }
    const std::vector<TrellForceNodeGroup>& getGroups() const { return groups; }
    uint32_t getMajorVersion() const { return majorVersion; }
    uint32_t getMinorVersion() const { return minorVersion; }
    uint32_t getInterfaceType() const { return interfaceType; }
    uint32_t getNumberOfFormats() const { return numberOfFormats; }

    void addFormat(const TrellForceNodeFormat& format) { formats.push_back(format); }
    void addGroup(const TrellForceNodeGroup& group) { groups.push_back(group); }
    // The pointer points into a group inside the groups vector, so it stops being valid once
    // addGroup makes that vector grow.
    TrellForceNodeOutputState* getTrellForceOutputState(unsigned outputNumber);
    // Null for an index at or past the number of groups; otherwise the pointer points into the
    // vector and is subject to the same growth rule.
    TrellForceNodeGroup* getGroup(unsigned g) { return g < groups.size() ? &groups[g] : nullptr; }
    // Callers test the index with getGroup first.
    void setGroupFormatID(unsigned g, unsigned f) { groups[g].setFormatID(f); }
    void setOutputWidth(unsigned outputNumber, unsigned w);

private:
    // Taken from the description's nodeId.
    uint32_t id;
    // Kept from the node's description; nothing asks for it.
    [[maybe_unused]] uint32_t manufacturerId;
    std::string manufacturer;
    std::string deviceName;
    uint32_t numberOfOutputs;
    uint32_t majorVersion;
    uint32_t minorVersion;
    uint32_t interfaceType;
    // The count as reported; the formats list is filled separately and can differ in size.
    uint32_t numberOfFormats;
    uint32_t groupSize;
    std::vector<TrellForceNodeFormat> formats;
    std::vector<TrellForceNodeGroup> groups;
};
