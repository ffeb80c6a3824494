// The server's lookups by node, output, window and template, node names and
// window corners by output and interface index, its copies of
// node replies, the "present" on its own and the reading of waiting replies.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LabServerTest.h"
#include "Server/TrellNetProtocol.h"
#include "Server/TrellNetServer.h"
#include "SimulatedLedNode.h"

using namespace trellnet;

namespace {

// Tests a server from LabServerTest, which holds three nodes built in three ways: one from a
// simulated reply, one multi-output interface from XML with one output split into two segments,
// and one plain device from XML. Most tests are tables of rows that are evaluated in order, each
// comparing strings, so a failing row prints its own name. The rows cover lookups of ids, outputs,
// segments, windows, unique ids, pixel formats and templates, as well as node names and window
// corners by output index. Other tests compare and copy replies, send a present on its own and
// read two datagrams that arrive at once.
std::vector<uint8_t> reply(uint32_t device, uint32_t manufacturer, const char* name = "Simulated node") {
    SimulatedLedNode::Config c;
    c.deviceId = device;
    c.manufacturerId = manufacturer;
    c.name = name;
    return SimulatedLedNode(c).reply();
}

DiscoveryReply decoded(const std::vector<uint8_t>& bytes) {
    DiscoveryReply r{};
    // A reply that fails to decode is a failure of the test, and the zeroed struct is returned all
    // the same.
    EXPECT_TRUE(decodeDiscoveryReply(bytes.data(), bytes.size(), r));
    return r;
}

// Node 0: a plain node (device 5, manufacturer 3) with two windows; node 1: a
// node of three outputs known from a mapping (device 6, manufacturer 7), whose
// output 1 has no LEDs and whose output 0 is split in two segments; node 2: a
// plain node known only from one mapping element (device 9, manufacturer 40).
// Outputs: 0, 1 node 0; 2, 3 node 1 output 0 segments 0, 1; 4 node 1 output 2; 5 node 2.
class TrellNetServerOperations : public LabServerTest {
protected:
    void SetUp() override {
        LabServerTest::SetUp();
        // Nothing is built when the base fixture skipped or failed, since the server may then be
        // absent.
        if (IsSkipped() || HasFatalFailure()) return;
        // The mapping space is set to 64 by 32.
        server->setMappingGlobals({64, 32, 0});
        feed(reply(5, 3), "10.77.0.20");
        // The node that replied gets two windows, outputs 0 and 1.
        server->setNumOfOutputs(0, 2);
        TrellInterfaceSetUp node{};
        node.device_id = 6;
        node.manufacturer_id = 7;
        node.num_outputs = 3;
        node.outputs[0] = {10, 1, 0, 0, 0, 0, {}};
        node.outputs[1] = {0, 1, 0, 0, 0, 0, {}};
        node.outputs[2] = {5, 1, 0, 0, 0, 0, {}};
        server->addInterfaceFromXML(node);
        // This call splits output 0 of the interface into two segments, which become outputs 2 and
        // 3.
        ASSERT_TRUE(server->splitDevice(2, 4));
        TrellDeviceSetUp plain{};
        plain.device_id = 9;
        plain.manufacturer_id = 40;
        plain.center_x = plain.center_y = 2048;
        plain.width = plain.height = 1024;
        // Template id -1 gives the plain device no template.
        plain.template_id = -1;
        server->addDeviceFromXML(plain);
        ASSERT_EQ(3, server->getNumPhysicalDevices());
        ASSERT_EQ(6, server->getNumOutputs());
    }
};

}  // namespace

TEST_F(TrellNetServerOperations, LookupsByNodeOutputWindowAndTemplate) {
    auto pixelFormat = [&](int node) {
        char text[256];
        // The buffer is filled with 'x' first. A row expecting "" then shows that the call wrote a
        // terminator at the start, even for no node.
        memset(text, 'x', sizeof text);
        server->getPixelFormatDescriptionString(node, text, sizeof text);
        return std::string(text);
    };
    // Setting the split through one output and reading it through another shows that outputs of
    // one node share a single setting.
    auto splitAfter = [&](int output, int split, int asked) {
        server->outputSetHorizontalSplit(output, split);
        return server->outputIsHorizontalSplit(asked);
    };
    TrellTemplateSetUp kept{};
    kept.template_id = 7;
    kept.count_x = 3;
    auto templates = [&]() {
        std::string ids;
        for (int k = 0; k < server->getNumTemplates(); ++k) {
            TrellTemplateSetUp t{};
            // setTemplate copies template k into t. An id is followed by '*' when count_x is set,
            // so the table 0, 0, kept reads "0 0 7* ".
            server->setTemplate(k, t);
            ids += std::to_string(t.template_id) + (t.count_x ? "*" : "") + " ";
        }
        return ids;
    };
    auto markInactive = [&](int index) {
        TrellTemplateSetUp t{};
        server->setTemplate(index, t);
        // Setting the first byte of unused and storing the template back with getTemplate lowers
        // the active count by one.
        memset(&t.unused, 1, 1);
        server->getTemplate(index, t);
        return server->getNumActiveTemplates();
    };

    // Output ids follow device * 100 + output, so 501 is output 1 of device 5 and 602 is output 2
    // of device 6. The two segments of output 0 share 600, and the first segment (output 2) is
    // found. For unique ids, device 6 sits in the low bits, manufacturer 7 from bit 32 and segment
    // 1 from bit 48, which finds output 3.
    struct Row {
        const char* what;
        std::string actual, expected;
    };
    auto n = [](int64_t v) { return std::to_string(v); };
    // Rows are evaluated in order: the template rows change the table as they go.
    const Row rows[] = {
        {"device id of a node with a reply", n(server->getTrellNetDeviceID(0)), "5"},
        {"manufacturer id of a node with a reply", n(server->getTrellNetManufacturerID(0)), "3"},
        {"device id of a node from the mapping", n(server->getTrellNetDeviceID(1)), "6"},
        {"manufacturer id of a node from one element", n(server->getTrellNetManufacturerID(2)), "40"},
        {"device id of no node", n(server->getTrellNetDeviceID(3)) + n(server->getTrellNetManufacturerID(-1)), "00"},
        {"output number of a plain node's window", n(server->getDeviceOutputNum(1)), "1"},
        {"output number of a multi-output node's window", n(server->getDeviceOutputNum(4)), "2"},
        {"output number of a segment", n(server->getDeviceOutputNum(3)), "0"},
        {"output number outside the list", n(server->getDeviceOutputNum(6)), "0"},
        {"segment number of a second segment", n(server->getOutputSegmentNum(3)), "1"},
        {"segment number outside the list", n(server->getOutputSegmentNum(-1)), "0"},
        {"window of output 0 segment 1", n(server->findWindowIndex(1, 0, 1)), "1"},
        {"window of output 2", n(server->findWindowIndex(1, 2, 0)), "3"},
        {"window of an output without one", n(server->findWindowIndex(1, 5, 0)), "-1"},
        {"window of no node", n(server->findWindowIndex(3, 0, 0)), "-1"},
        {"split of a new node", n(server->outputIsHorizontalSplit(0)), "1"},
        {"split set to columns through the node's other output", n(splitAfter(1, 0, 0)), "0"},
        {"split set by any non-zero value", n(splitAfter(0, 7, 1)), "1"},
        {"split outside the list", n(splitAfter(9, 0, 9)), "0"},
        {"output by unique id", n(server->findDeviceIndexForUniqueID((int64_t)server->getOutputUniqueID(4))), "4"},
        {"output by unique id of a second segment",
         n(server->findDeviceIndexForUniqueID(6 | 7LL << 32 | 0LL << 40 | 1LL << 48)), "3"},
        {"output by an unknown unique id", n(server->findDeviceIndexForUniqueID(12345)), "-1"},
        {"output by output id and manufacturer", n(server->findDeviceIndex(501, 3)), "1"},
        {"output by output id of a multi-output node", n(server->findDeviceIndex(602, 7)), "4"},
        {"segments share their output's id: the first", n(server->findDeviceIndex(600, 7)), "2"},
        {"output id of another manufacturer", n(server->findDeviceIndex(501, 4)), "-1"},
        {"pixel format of a node with a reply", pixelFormat(0),
         "Pixel Format - Red 8 bits - Green 8 bits - Blue 8 bits\n"},
        {"pixel format of a node without a reply", pixelFormat(1), "Pixel Format\n"},
        {"pixel format of no node", pixelFormat(3), ""},
        {"template stored past the end", (server->getTemplate(2, kept), templates()), "0 0 7* "},
        {"template by id", n(server->findTemplate(7)), "2"},
        {"template by an unknown id", n(server->findTemplate(8)), "-1"},
        {"active templates", n(server->getNumActiveTemplates()), "3"},
        {"active templates after one is marked inactive", n(markInactive(1)), "2"},
        {"templates after the first is deleted", (server->deleteTemplate(0), templates()), "0 7* "},
        {"templates after deleting beyond the end", (server->deleteTemplate(5), templates()), "0 7* "},
        {"template by id after a delete", n(server->findTemplate(7)), "1"},
        {"copy of a template beyond the end", n(server->setTemplate(2, kept) ? 1 : 0), "0"},
    };
    // The rows above are evaluated while the array is built, so the template rows change the table
    // for the rows after them.
    for (const Row& r : rows) EXPECT_EQ(r.expected, r.actual) << r.what;
}

TEST_F(TrellNetServerOperations, NodeNamesAndCornersByOutputAndInterfaceIndex) {
    // A multi-output node that replied: node 3, interface 1, outputs 6 and 7.
    SimulatedLedNode::Config c;
    c.deviceId = 8;
    c.name = "Eight";
    // The node that replied becomes node 3 and interface 1, and adds outputs 6 and 7 to the six of
    // the fixture.
    c.records = SimulatedLedNode::outputsRecord(2, 1, 0, 24, 1);
    const std::vector<uint8_t> formats = SimulatedLedNode::formatsRecord(2, {"2812"});
    c.records.insert(c.records.end(), formats.begin(), formats.end());
    feed(SimulatedLedNode(c).reply(), "10.77.0.21");
    ASSERT_EQ(8, server->getNumOutputs()) << log.text();

    auto corners = [&](int node, int window) {
        // The four corners of a window are read in order as x0 y0 through x3 y3.
        const TrellSamplingWindow& w = server->device(node)->windows_[window];
        std::string text;
        for (int v : {w.x0, w.y0, w.x1, w.y1, w.x2, w.y2, w.x3, w.y3}) text += std::to_string(v) + " ";
        return text;
    };
    // Places the output at 512 x 256 turned by 90 degrees about (1000, 1000),
    // which leaves its corners as they were until they are computed.
    auto placed = [&](int output) {
        TrellDeviceSetUp s{};
        // The output's placement is read into s, changed and written back.
        server->setDeviceOutputPosition(output, s);
        s.width = 512, s.height = 256, s.center_x = s.center_y = 1000, s.rotation = 90;
        server->getDeviceOutputPosition(output, s);
    };
    // Snapshots of the corners before anything is placed, so later rows can show what did not
    // move.
    const std::string second = corners(1, 1), outsideBefore = corners(0, 0) + corners(2, 0) + corners(3, 1);

    struct Row {
        const char* what;
        std::string actual, expected;
    };
    const Row rows[] = {
        {"interface known only from the mapping", server->getInterfaceName(0), "scanning network..."},
        {"interface that replied", server->getInterfaceName(1), "Eight"},
        {"interface past the last", server->getInterfaceName(2), ""},
        {"negative interface", server->getInterfaceName(-1), ""},
        {"plain node that replied", server->getDeviceOutputName(1), "Simulated node"},
        {"multi-output node known only from the mapping", server->getDeviceOutputName(3), "scanning network..."},
        {"plain node known only from one element", server->getDeviceOutputName(5), "scanning network..."},
        {"multi-output node that replied: its name alone", server->getDeviceOutputName(7), "Eight"},
        {"output past the last", server->getDeviceOutputName(8), ""},
        {"negative output", server->getDeviceOutputName(-1), ""},
        {"corners before they are computed", (placed(3), corners(1, 1)), second},
        {"corners of the second segment computed by its output index",
         (server->calcOutputWindowFromXMLDatas(3), corners(1, 1)), "1128 744 1128 1256 872 1256 872 744 "},
        {"corners of the other nodes' windows", corners(0, 0) + corners(2, 0) + corners(3, 1), outsideBefore},
        {"an output past the last computes nothing",
         (server->calcOutputWindowFromXMLDatas(8), server->calcOutputWindowFromXMLDatas(-1),
          corners(0, 0) + corners(2, 0) + corners(3, 1)),
         outsideBefore},
    };
    // Each row was evaluated when the array was built, so the placements and calculations above
    // happened in row order.
    for (const Row& r : rows) EXPECT_EQ(r.expected, r.actual) << r.what;
}

TEST_F(TrellNetServerOperations, RepliesAreComparedAndCopied) {
    const std::vector<uint8_t> a = reply(5, 3, "one name"), b = reply(5, 3, "another name"), c = reply(5, 4);
    // compareDevice matches on device and manufacturer ids, so a different name still gives 1 and
    // a different manufacturer gives 0.
    EXPECT_EQ(1, TrellServer::compareDevice(decoded(a), decoded(b))) << "the same node under another name";
    EXPECT_EQ(0, TrellServer::compareDevice(decoded(a), decoded(c))) << "another manufacturer";
    // The copy is a new buffer with the same bytes, and it is released with free.
    uint8_t* copy = TrellServer::duplicateDevice(a.data(), (int)a.size());
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(a.data(), copy);
    EXPECT_EQ(toHex(a), toHex(copy, a.size()));
    free(copy);
    // A null source or a length of 0 gives no copy.
    EXPECT_EQ(nullptr, TrellServer::duplicateDevice(nullptr, 12));
    EXPECT_EQ(nullptr, TrellServer::duplicateDevice(a.data(), 0));
}

TEST_F(TrellNetServerOperations, APresentOnItsOwnKeepsTheFrameNumber) {
    const uint32_t before = server->frameCount();
    // Two presents on their own must leave the frame count unchanged.
    server->broadcastPresentMessage();
    server->broadcastPresentMessage();
    EXPECT_EQ(before, server->frameCount());
}

TEST_F(TrellNetServerOperations, WaitingRepliesAreReadUntilNoneIsLeft) {
    // The server has exactly one socket ready to read.
    ASSERT_EQ(1, server->socketsReady());
    // Two nodes answer at once, to the server's own address.
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to = senderAt(NetworkLab::serverAddress());
    // Both replies are sent before the server reads, so they wait on its socket together.
    for (uint32_t id : {21u, 22u}) {
        const std::vector<uint8_t> bytes = reply(id, 34);
        ASSERT_EQ((ssize_t)bytes.size(),
                  sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
    }
    close(s);
    // A single call reads both waiting datagrams, adding nodes 3 and 4 after the fixture's three.
    server->readDiscoveryReply();
    EXPECT_EQ(5, server->getNumPhysicalDevices()) << log.text();
    EXPECT_EQ(21u, server->getTrellNetDeviceID(3));
    EXPECT_EQ(22u, server->getTrellNetDeviceID(4));
}
