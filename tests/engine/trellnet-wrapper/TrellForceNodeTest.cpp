// The TrellForce node model: groups, formats, output states and the events.

#include <gtest/gtest.h>

#include <cstring>

#include "model/TrellForceNode.h"
#include "model/TrellForceNodeUpdateEvent.h"
#include "model/TrellForceNodesUpdateEvent.h"

namespace {

// Starts from an all-zero record so that every field the tests do not set reads as zero, then
// fills in only the width, a height of one, the format and a short description.
TrellNetInterfaceOutputState stateRecord(uint32_t width, uint32_t format) {
    TrellNetInterfaceOutputState s;
    memset(&s, 0, sizeof s);
    s.width = width;
    s.height = 1;
    s.formatId = format;
    snprintf(s.stateDescription, sizeof s.stateDescription, "1Sh");
    return s;
}

// Two groups of two outputs (0, 1 and 2, 3).
TrellForceNode twoGroups() {
    TrellNetNames names;
    memset(&names, 0, sizeof names);
    snprintf(names.manufacturer, sizeof names.manufacturer, "ADJ");
    snprintf(names.name, sizeof names.name, "Force 1 (1.0.24)");
    // The test below reads 9 back as the node's id and 4 as its number of outputs.
    TrellNetInterfaceDecription d{9, 3, 4, 1, 0, 1};
    // The first field is the number of formats and the second the group size, both 2 here.
    TrellNetInterfaceFormat f{2, 2};
    TrellForceNode node(names, d, f);
    for (unsigned g = 0; g < 2; ++g) {
        TrellForceNodeGroup group(0x32383132);
        // Output numbers run on across groups (group 0 holds 0 and 1, group 1 holds 2 and 3),
        // while the key is the position inside the group.
        for (unsigned k = 0; k < 2; ++k) group.addOutputState(k, TrellForceNodeOutputState(g * 2 + k, stateRecord(32, 0x32383132)));
        node.addGroup(group);
    }
    return node;
}

}  // namespace

TEST(TrellForceNodeModel, TakesItsFieldsFromTheRecords) {
    TrellForceNode node = twoGroups();
    EXPECT_EQ(9u, node.getID());
    EXPECT_EQ("ADJ", node.getManufacturer());
    EXPECT_EQ("Force 1 (1.0.24)", node.getDeviceName());
    EXPECT_EQ(4u, node.getNumberOfOutputs());
    EXPECT_EQ(2u, node.getGroupSize());
    EXPECT_EQ(2u, node.getNumberOfFormats());
    ASSERT_NE(nullptr, node.getTrellForceOutputState(3));
    EXPECT_EQ("1Sh", node.getTrellForceOutputState(3)->getStateDescription());
    EXPECT_EQ(0u, node.getTrellForceOutputState(3)->getErrorCount());
}

TEST(TrellForceNodeModel, GroupFormatChangesOnlyThatGroup) {
    TrellForceNode node = twoGroups();
    ASSERT_NE(nullptr, node.getGroup(1));
    // Setting a group's format must reach every output state held by that group, and no state of
    // any other group.
    node.setGroupFormatID(1, 0x31393033);
    EXPECT_EQ(0x31393033u, node.getGroup(1)->getFormatID());
    EXPECT_EQ(0x31393033u, node.getTrellForceOutputState(2)->getFormatID());
    EXPECT_EQ(0x31393033u, node.getTrellForceOutputState(3)->getFormatID());
    EXPECT_EQ(0x32383132u, node.getGroup(0)->getFormatID());
    EXPECT_EQ(0x32383132u, node.getTrellForceOutputState(1)->getFormatID());
    EXPECT_EQ(nullptr, node.getGroup(2)) << "no group past the last";
}

TEST(TrellForceNodeModel, WidthsAndLookupsByOutputNumber) {
    TrellForceNode node = twoGroups();
    node.setOutputWidth(2, 120);
    EXPECT_EQ(120u, node.getTrellForceOutputState(2)->getWidth());
    EXPECT_EQ(32u, node.getTrellForceOutputState(3)->getWidth());
    // An output number held by no group is ignored on write, and a lookup for it returns null.
    node.setOutputWidth(7, 50);  // nobody holds output 7
    EXPECT_EQ(nullptr, node.getTrellForceOutputState(7));
    TrellForceNodeGroup group(1);
    group.addOutputState(0, TrellForceNodeOutputState(4, stateRecord(10, 1)));
    // The second state uses the same key 0, so the group keeps the first one, output 4, and the
    // second is dropped.
    group.addOutputState(0, TrellForceNodeOutputState(5, stateRecord(20, 1)));
    ASSERT_EQ(1u, group.getOutputStates().size());
    EXPECT_EQ(4u, group.getOutputStates().at(0).getOutputNumber()) << "a key already present keeps its first state";
}

TEST(TrellForceNodeModel, EventsCarryTheirOwnCopies) {
    TrellForceNode node = twoGroups();
    // The event takes a copy of the node, so a width changed through the event leaves the original
    // at 32.
    TrellForceNodeUpdateEvent event(TrellForceNodeUpdate, node);
    event.getTrellForceNode().setOutputWidth(0, 99);
    EXPECT_EQ(32u, node.getTrellForceOutputState(0)->getWidth());
    TrellForceNodesUpdateEvent::NodeList list;
    list.push_back(std::make_unique<TrellForceNode>(node));
    // The list event holds copies of the nodes, so changing the caller's list afterwards does not
    // reach it.
    TrellForceNodesUpdateEvent many(TrellForceNodesUpdate, list);
    list[0]->setOutputWidth(0, 7);
    ASSERT_EQ(1u, many.getTrellForceDevices().size());
    EXPECT_EQ(32u, many.getTrellForceDevices()[0]->getTrellForceOutputState(0)->getWidth());
    // A default-built event carries NoSignal and an empty device list.
    TrellForceNodesUpdateEvent empty;
    EXPECT_EQ(NoSignal, empty.getSignal());
    EXPECT_TRUE(empty.getTrellForceDevices().empty());
}
