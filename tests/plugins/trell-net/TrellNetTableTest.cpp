// The server's node table against made-up replies: which senders are taken, how
// large the table may grow, which addresses are handed out, which ids can be
// packed, and how a multi-output node's LED counts cut its segments.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NetworkLab.h"
#include "Server/TrellNetServer.h"
#include "SimulatedLedNode.h"
#include "LabServerTest.h"
#include "TrellNetTestHelpers.h"

using namespace trellnet;

namespace {

// Builds a reply through SimulatedLedNode. Optional extra records are appended, and the node's own
// address field defaults to 0.0.0.0.
std::vector<uint8_t> reply(uint32_t device, uint32_t manufacturer = 34, const std::vector<uint8_t>& records = {},
                           const char* ownAddress = "0.0.0.0") {
    SimulatedLedNode::Config c;
    c.deviceId = device;
    c.manufacturerId = manufacturer;
    c.records = records;
    c.address = ownAddress;
    return SimulatedLedNode(c).reply();
}

// An outputs record with the given output count and dropped-frame value, followed by a formats
// record listing "2812" and "ZZZZ". The second entry is one the server reports as unsupported.
std::vector<uint8_t> forceRecords(uint32_t outputs, uint32_t dropped = 0) {
    std::vector<uint8_t> r = SimulatedLedNode::outputsRecord(outputs, 1, 0, 24, 1, dropped);
    const std::vector<uint8_t> f = SimulatedLedNode::formatsRecord(2, {"2812", "ZZZZ"});
    r.insert(r.end(), f.begin(), f.end());
    return r;
}

// The lab server with a 32 x 8 mapping.
class TrellNetTable : public LabServerTest {
protected:
    void SetUp() override {
        LabServerTest::SetUp();
        // Stops when the base fixture skipped or failed, so no interface or mapping is touched
        // then. Otherwise the mapping is set to 32 x 8.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(1, server->numInterfaces());
        server->setMappingGlobals({32, 8, 0});
    }
    std::string addressOf(int node) {
        char text[INET_ADDRSTRLEN] = {};
        // Renders the address stored on the node, not the address of the datagram's sender.
        inet_ntop(AF_INET, &server->device(node)->address_.sin_addr, text, sizeof text);
        return text;
    }
};

}  // namespace

TEST_F(TrellNetTable, RepliesAreTakenOnlyFromTheInterfaceSubnetOrFromNoAddress) {
    struct Case {
        const char* sender;
        bool taken;
    };
    const Case cases[] = {{"10.77.0.20", true}, {"0.0.0.0", true}, {"10.78.0.20", false}, {"192.168.1.5", false}};
    uint32_t id = 100;
    for (const Case& c : cases) {
        const int before = server->getNumPhysicalDevices();
        // Every case uses a fresh id, so a refusal comes from the sender's address and never from
        // a duplicate.
        feed(reply(++id), c.sender);
        EXPECT_EQ(before + (c.taken ? 1 : 0), server->getNumPhysicalDevices()) << "sender " << c.sender;
    }
    EXPECT_TRUE(log.contains("outside the subnet")) << log.text();
}

TEST_F(TrellNetTable, AKnownNodeMovingToAnotherAddressIsLogged) {
    feed(reply(200), "10.77.0.20");
    // The same id from a new address updates the stored address rather than adding a node.
    feed(reply(200), "10.77.0.21");
    EXPECT_EQ("10.77.0.21", addressOf(0));
    EXPECT_TRUE(log.contains("device changed address to 10.77.0.21 - device id 200 from manufacturer 34\n")) << log.text();
}

TEST_F(TrellNetTable, AFloodOfMadeUpNodesStopsAtTheTableLimit) {
    // Every id here is new, so each reply would add a node until the table is full. The 300 extra
    // ids must all be refused with the "node table full" log.
    for (uint32_t id = 1; id <= (uint32_t)kTrellMaxDevices + 300; ++id) feed(reply(id), "10.77.0.30");
    EXPECT_EQ(kTrellMaxDevices, server->getNumPhysicalDevices());
    EXPECT_TRUE(log.contains("node table full")) << log.text();
    // Id 5 already has a record, so a full table still lets it through as a refresh without
    // growth.
    feed(reply(5), "10.77.0.30");
    EXPECT_EQ(kTrellMaxDevices, server->getNumPhysicalDevices()) << "known nodes are still refreshed";
}

TEST_F(TrellNetTable, AddressesComeFromTheInterfaceSubnetSkippingThoseInUse) {
    // Alone on the network, this server gives addresses from its third cycle on.
    for (int cycle = 0; cycle < 3; ++cycle) server->sendDiscoveryMessage();
    // ipServer becomes 1 only after the third cycle in which no other server appeared.
    ASSERT_EQ(1, server->ipServer());
    feed(reply(301), "10.77.0.40");
    feed(reply(302), "10.77.0.41");
    // The node names a base in another network: the interface's subnet is used.
    feed(reply(303, 34, {}, "192.168.5.7"), "0.0.0.0");
    feed(reply(304), "0.0.0.0");
    ASSERT_EQ(4, server->getNumPhysicalDevices());
    EXPECT_EQ(-1, server->device(2)->ip_state_);
    // The next discovery hands out the lowest free addresses in order, .42 then .43. Node 303's
    // own 192.168 base is ignored because it is outside the interface's network.
    server->sendDiscoveryMessage();  // assigns instead of asking
    EXPECT_EQ("10.77.0.42", addressOf(2));
    EXPECT_EQ("10.77.0.43", addressOf(3));
    EXPECT_EQ(1, server->device(2)->ip_state_);
    EXPECT_EQ(0u, server->getNextFreeIpAddress(-1)) << "no interface, no address";
    EXPECT_EQ("10.77.0.44", [&] {
        // getNextFreeIpAddress returns a network-order value that fits in_addr directly. The next
        // free address after .43 is .44.
        in_addr a{server->getNextFreeIpAddress(0)};
        return std::string(inet_ntoa(a));
    }());
}

TEST_F(TrellNetTable, IdsThatDoNotFitTheUniqueIdAreRefused) {
    feed(reply(401, 34), "10.77.0.20");
    feed(reply(402, 300), "10.77.0.21");  // manufacturer id beyond its 8 bits
    ASSERT_EQ(2, server->getNumOutputs());
    // The unique id packs the device id in the low 32 bits and the manufacturer above them. With
    // manufacturer 300, outside 8 bits, the id is reported as 0 and logged.
    EXPECT_EQ(401u | 34ull << 32, server->getOutputUniqueID(0));
    EXPECT_TRUE(server->outputUniqueIdFits(0));
    EXPECT_FALSE(server->outputUniqueIdFits(1));
    EXPECT_EQ(0u, server->getOutputUniqueID(1));
    EXPECT_TRUE(log.contains("ids out of range")) << log.text();
}

TEST_F(TrellNetTable, DroppedFramesAreCountedOverTwoCyclesAlsoInTheFirstCycles) {
    feed(reply(501, 34, forceRecords(2)), "10.77.0.20");
    TrellDevice* d = server->device(0);
    ASSERT_NE(nullptr, d);
    const uint32_t ring[4] = {1, 10, 3, 4};
    // The four-entry dropped-frame ring is overwritten directly, so the expected differences come
    // from known values.
    memcpy(d->dropped_frames_, ring, sizeof ring);
    struct Case {
        int cycles;
        uint32_t expected;
    };
    // Cycle c takes entry c mod 4 minus entry (c - 2) mod 4, positions in 0..3.
    const Case cases[] = {{0, 1u - 3u}, {1, 10u - 4u}, {2, 3u - 1u}, {3, 4u - 10u}};
    for (const Case& c : cases) {
        while (server->broadcastCount() < c.cycles) server->sendDiscoveryMessage();
        EXPECT_EQ(c.expected, server->getDroppedFrameCounterForOutput(0)) << "cycle " << c.cycles;
    }
}

TEST_F(TrellNetTable, LedCountsCutTheSegmentsOfAnOutput) {
    feed(reply(601, 3, forceRecords(2)), "10.77.0.20");
    ASSERT_EQ(1, server->getNumInterfaces());
    ASSERT_EQ(0, server->setInterfaceOutputIndexState(0, 0, 100, 1, 0x32383132));
    // The 100-LED output 0 is cut at 50 into two windows. Output 1 keeps its one window, for three
    // in all.
    EXPECT_TRUE(server->splitDevice(0, 50));
    const TrellDevice* d = server->device(0);
    ASSERT_EQ(3, d->num_windows_);
    // Splits that cannot be made say so and change nothing.
    for (int at : {0, -3, 100, 5000}) EXPECT_FALSE(server->splitDevice(0, at)) << "at " << at;
    EXPECT_FALSE(server->splitDevice(99, 10)) << "an unknown output";
    ASSERT_EQ(3, d->num_windows_);
    struct Case {
        uint32_t width;
        std::vector<int> segments;  // pixel widths of output 0's windows
    };
    // Width 120 keeps the cut at 50 and gives the rest, 70, to the last segment. Width 30 falls
    // before the cut and leaves one segment. Later widths do not bring the cut back, so 700 gives
    // one segment, capped at 600.
    const Case cases[] = {{120, {50, 70}}, {30, {30}}, {0, {0}}, {700, {600}}};
    for (const Case& c : cases) {
        ASSERT_EQ(0, server->setInterfaceOutputIndexState(0, 0, c.width, 1, 0x32383132));
        std::vector<int> got;
        for (int k = 0; k < d->num_windows_; ++k)
            if (d->windows_[k].setup.output == 0) got.push_back(d->windows_[k].setup.pixel_width);
        EXPECT_EQ(c.segments, got) << "width " << c.width;
    }
    EXPECT_EQ(600u, d->outputs_[0].width) << "at most 600 LEDs";
    // Output 32 and interface 1 are out of range and return -1.
    EXPECT_EQ(-1, server->setInterfaceOutputIndexState(0, 32, 10, 1, 0));
    EXPECT_EQ(-1, server->setInterfaceOutputIndexState(1, 0, 10, 1, 0));
}

TEST_F(TrellNetTable, InterfaceQueriesDescribeAMultiOutputNode) {
    // forceRecords(3) gives three outputs, and manufacturer 3 with device 701 come back from the
    // description.
    feed(reply(701, 3, forceRecords(3)), "10.77.0.20");
    uint32_t maker = 0, device = 0, outputs = 0, major = 0, minor = 0, type = 0;
    ASSERT_EQ(0, server->getInterfaceOutputDescription(0, maker, device, outputs, major, minor, type));
    EXPECT_EQ(3u, maker);
    EXPECT_EQ(701u, device);
    EXPECT_EQ(3u, outputs);
    EXPECT_EQ(1u, major);
    uint32_t formats = 0, group = 0, formatId = 0;
    ASSERT_EQ(0, server->getInterfaceFormatDescription(0, formats, group));
    EXPECT_EQ(2u, formats);
    EXPECT_EQ(2u, group);
    char text[64] = {};
    // Format 1 is "ZZZZ", which has no known description; format 2 is past the two formats.
    ASSERT_EQ(0, server->getInterfaceFormatIndexDescription(0, 1, formatId, text, sizeof text));
    EXPECT_STREQ("unsupported", text);
    ASSERT_EQ(0, server->getInterfaceFormatIndexDescription(0, 0, formatId, text, sizeof text));
    EXPECT_STREQ("3 wires W2812 familly 5V 800Khz", text);
    EXPECT_EQ(-1, server->getInterfaceFormatIndexDescription(0, 2, formatId, text, sizeof text));
    char name[64] = {};
    server->getInterfaceName(0, name, sizeof name);
    EXPECT_STREQ("Simulated node 1 (1.0.24)", name);
    uint32_t w, h, f, mean, peak, state;
    char stateText[16] = {};
    // Width, mean and peak for output 2 are the values the simulated node put into its outputs
    // record. Output 3 does not exist.
    ASSERT_EQ(0, server->getInterfaceOutputIndexState(0, 2, w, h, f, mean, peak, state, stateText, sizeof stateText));
    EXPECT_EQ(32u, w);
    EXPECT_EQ(102u, mean);
    EXPECT_EQ(202u, peak);
    EXPECT_EQ(-1, server->getInterfaceOutputIndexState(0, 3, w, h, f, mean, peak, state, stateText, sizeof stateText));
}

TEST_F(TrellNetTable, MappingElementsMakeNodesThatKeepTheirWindowsWhenTheyReply) {
    TrellDeviceSetUp first{};
    first.width = 512;
    first.height = 256;
    first.center_x = 1000;
    // The window is 512 x 256 at (1000, 1000) turned by 90 degrees, so half extents of 128 in x
    // and 256 in y give the corners 872..1128 and 744..1256.
    first.center_y = 1000;
    first.rotation = 90;
    first.device_id = 801;
    first.manufacturer_id = 34;
    first.pixel_width = 8;
    first.pixel_height = 4;
    server->addDeviceFromXML(first);
    ASSERT_EQ(1, server->getNumPhysicalDevices());
    const TrellSamplingWindow& w = server->device(0)->windows_[0];
    const int corners[8] = {1128, 744, 1128, 1256, 872, 1256, 872, 744};
    const int got[8] = {w.x0, w.y0, w.x1, w.y1, w.x2, w.y2, w.x3, w.y3};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(corners[k], got[k]) << "corner value " << k;

    TrellDeviceSetUp second = first;
    second.segment = 1;
    // Segment 1 follows segment 0 and is kept. Segment 3 with no segment 2, and output 40, are
    // both refused, leaving two windows.
    server->addDeviceFromXML(second);
    TrellDeviceSetUp orphan = first;
    orphan.segment = 3;  // segment 2 is unknown
    server->addDeviceFromXML(orphan);
    TrellDeviceSetUp beyond = first;
    beyond.output = 40;
    server->addDeviceFromXML(beyond);
    EXPECT_EQ(2, server->device(0)->num_windows_);
    EXPECT_TRUE(log.contains("segment 3 dropped")) << log.text();
    EXPECT_STREQ("scanning network...", [&] {
        // The buffer is static so the pointer the lambda returns is still valid when EXPECT_STREQ
        // reads it.
        static char name[64];
        server->getDeviceOutputName(0, name, sizeof name);
        return name;
    }());

    // The reply matches the mapping's id, so it attaches to the existing record. The mapping's
    // windows and centre stay as set.
    feed(reply(801), "10.77.0.20");
    ASSERT_EQ(1, server->getNumPhysicalDevices());
    EXPECT_EQ(2, server->device(0)->num_windows_) << "the mapping's windows stay";
    EXPECT_EQ(1000, server->device(0)->windows_[0].setup.center_x);
    EXPECT_TRUE(log.contains("Trell-Net Discovery device from mapping on address 10.77.0.20 - device id 801"));
}

TEST_F(TrellNetTable, AMultiOutputNodeFromTheMappingDescribesItselfAlike) {
    TrellInterfaceSetUp setup{};
    setup.device_id = 901;
    setup.manufacturer_id = 3;
    setup.num_outputs = 3;
    setup.major = 1;
    setup.minor = 0;
    setup.interface_type = 1;
    setup.num_formats = 2;
    setup.group_size = 2;
    setup.format_ids[0] = 0x32383132;
    setup.format_ids[1] = 0x444D5820;
    // Output widths are 10, 20 and 30, so output 1 reports 20.
    for (uint32_t k = 0; k < 3; ++k) setup.outputs[k] = {10 * (k + 1), 1, 0x32383132, 0, 0, 0, {}};
    server->addInterfaceFromXML(setup);
    ASSERT_EQ(1, server->getNumInterfaces());
    EXPECT_EQ(3, server->getNumOutputs());
    int width = 0, height = 0;
    server->getOutputDeviceSize(1, width, height);
    EXPECT_EQ(20, width);
    TrellInterfaceSetUp back;
    // The copy returns the setup as given, including the format ids and the last output's width.
    server->copyInterfaceSetup(0, back);
    EXPECT_EQ(setup.device_id, back.device_id);
    EXPECT_EQ(setup.num_outputs, back.num_outputs);
    EXPECT_EQ(setup.group_size, back.group_size);
    EXPECT_EQ(setup.format_ids[1], back.format_ids[1]);
    EXPECT_EQ(30u, back.outputs[2].width);
    char name[64] = {};
    server->getInterfaceName(0, name, sizeof name);
    EXPECT_STREQ("scanning network...", name);
    // A second interface with 32 outputs is refused, as at most 31 are allowed.
    setup.num_outputs = 32;
    setup.device_id = 902;
    server->addInterfaceFromXML(setup);
    EXPECT_EQ(1, server->getNumInterfaces()) << "more than 31 outputs is refused";
}

TEST_F(TrellNetTable, HostileRecordsLeaveTheNodeUsable) {
    // withLength writes a big-endian record length into bytes 0..3 and withCount writes the output
    // count into bytes 8..11. Both work on a copy of the record.
    auto withLength = [](std::vector<uint8_t> r, uint32_t length) {
        r[0] = (uint8_t)(length >> 24), r[1] = (uint8_t)(length >> 16), r[2] = (uint8_t)(length >> 8),
        r[3] = (uint8_t)length;
        return r;
    };
    auto withCount = [](std::vector<uint8_t> r, uint32_t count) {
        r[8] = (uint8_t)(count >> 24), r[9] = (uint8_t)(count >> 16), r[10] = (uint8_t)(count >> 8),
        r[11] = (uint8_t)count;
        return r;
    };
    const std::vector<uint8_t> outputs = SimulatedLedNode::outputsRecord(3, 1, 0, 24, 1);
    const std::vector<uint8_t> formats = SimulatedLedNode::formatsRecord(2, {"2812"});
    struct Case {
        const char* what;
        std::vector<uint8_t> records;
        int interfaces;
    };
    const Case cases[] = {
        {"outputs record of length 0", withLength(outputs, 0), 0},
        {"outputs record longer than the datagram", withLength(outputs, 5000), 0},
        {"outputs record above 65535", withLength(outputs, 70000), 0},
        {"33 outputs", withCount(outputs, 33), 0},
        {"output count with its top bit set", withCount(outputs, 0x80000003u), 1},
        {"output entries past the record", withLength(outputs, 50), 0},
        {"formats record longer than the datagram", withLength(formats, 4000), 0},
        {"a formats record alone", formats, 0},
        {"a truncated trailing record", std::vector<uint8_t>(outputs.begin(), outputs.begin() + 6), 0},
    };
    // A frame 32 pixels wide and 8 rows high at 32 bits, with 128-byte rows, matching the 32 x 8
    // mapping.
    std::vector<uint8_t> pixels(32 * 8 * 4, 0x11);
    CBitMap frame{};
    frame.data = pixels.data();
    frame.bitsPerPixel = 32;
    frame.bounds = {0, 0, 8, 32};
    frame.rowBytes = 32 * 4;
    uint32_t id = 1000;
    for (const Case& c : cases) {
        // Each case starts from an empty table. The reply is fed twice, so both the add and the
        // refresh paths read the bad records.
        server->clearDevices();
        feed(reply(++id, 3, c.records), "10.77.0.20");
        feed(reply(id, 3, c.records), "10.77.0.20");
        ASSERT_EQ(1, server->getNumPhysicalDevices()) << c.what;
        EXPECT_EQ(c.interfaces, server->getNumInterfaces()) << c.what;
        // The results of these calls are not checked. The test only needs them to finish on a node
        // whose records were refused or partly read.
        server->updateDevices(&frame);
        for (int k = 0; k < server->getNumOutputs(); ++k) {
            int w, h;
            server->getOutputDeviceSize(k, w, h);
            char name[64];
            server->getDeviceOutputName(k, name, sizeof name);
        }
        uint32_t a, b, d, e, f, g;
        char text[16];
        server->getInterfaceOutputIndexState(0, 0, a, b, d, e, f, g, text, sizeof text);
        server->setInterfaceOutputIndexState(0, 0, 40, 1, 0);
        server->splitDevice(0, 5);
    }
}
