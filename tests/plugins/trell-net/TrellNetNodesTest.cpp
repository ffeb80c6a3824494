// Discovery, addresses, multi-output nodes and firmware between private network
// namespaces: the server runs its cycles quickly (a discovery every few frames
// instead of every 3 seconds) against simulated nodes.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "NetworkLab.h"
#include "Server/TrellNetFirmware.h"
#include "Server/TrellNetServer.h"
#include "SimulatedLedNode.h"
#include "TrellNetTestHelpers.h"

using namespace trellnet;

namespace {

// Runs a TrellServer against SimulatedLedNode instances inside a NetworkLab namespace and checks
// discovery, address assignment, per-output streaming, firmware transfer, the pixel budget and
// liveness. Each test adds its nodes, starts the server in the lab, and drives it by hand. cycle
// sends one discovery, lets the nodes answer, then runs frames that read replies and node messages
// and stream the shared Picture. Server calls run under LAB_ENTER, and TearDown destroys the
// server there before the nodes. What the nodes received, such as message bytes and firmware
// chunks, is read back from the simulations.
constexpr uint32_t fourCC(const char* s) {
    return (uint32_t)(uint8_t)s[0] << 24 | (uint32_t)(uint8_t)s[1] << 16 | (uint32_t)(uint8_t)s[2] << 8 |
           (uint8_t)s[3];
}

// A 32-bit picture of w by h pixels with every byte 0x40 and four bytes per pixel in a row;
// map.data points into bytes, so the bitmap is only valid while this Picture stays in place.
struct Picture {
    std::vector<uint8_t> bytes;
    CBitMap map{};
    Picture(int w, int h) : bytes((size_t)w * h * 4, 0x40) {
        map.data = bytes.data();
        map.bitsPerPixel = 32;
        map.bounds = {0, 0, (int16_t)h, (int16_t)w};
        map.rowBytes = w * 4;
    }
};

class TrellNetNodes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // When the machine cannot build the lab, the test is skipped instead of failed.
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.create(1, &why)) << why;
    }
    // The server is destroyed inside the lab namespace it was made in, and before the nodes are
    // cleared.
    void TearDown() override {
        if (server) {
            LAB_ENTER(in, lab, true);
            server.reset();
        }
        nodes.clear();
    }

    SimulatedLedNode& addNode(SimulatedLedNode::Config config) {
        // A failed switch leaves the thread in an empty namespace: the node made
        // there reaches nothing, and the test is marked failed.
        NamespaceGuard in(lab, false);
        EXPECT_TRUE(in.ok()) << "the thread is not in the lab namespace";
        // A node given a raw device starts with no address and must get one from the server; every
        // other node takes the lab's node address 0.
        if (config.rawDevice.empty()) config.address = lab.nodeAddress(0);
        nodes.push_back(std::make_unique<SimulatedLedNode>(config));
        std::string why;
        EXPECT_TRUE(nodes.back()->start(&why)) << why;
        return *nodes.back();
    }

    void startServer() {
        LAB_ENTER(in, lab, true);
        server = std::make_unique<TrellServer>("");
        // The mapping is 32x8, the same size as the Picture every frame streams.
        ASSERT_EQ(1, server->socketsReady());
        server->setMappingGlobals({32, 8, 0});
    }

    std::vector<SimulatedLedNode*> all() {
        std::vector<SimulatedLedNode*> list;
        for (auto& n : nodes) list.push_back(n.get());
        return list;
    }

    // One frame call: replies read, node messages read, the picture streamed,
    // then the nodes take what arrived.
    void frame() {
        // Every pending broadcast reply is drained before node messages are read, so a node that
        // replied in this cycle is known before the picture is streamed.
        while (server->readOneBroadcastReply()) {
        }
        server->readDevicesMessages();
        server->updateDevices(&picture.map);
        SimulatedLedNode::pollAll(all(), 1);
    }

    // One discovery cycle of `frames` frames; the nodes answer in between.
    void cycle(int frames = 4) {
        server->sendDiscoveryMessage();
        // The nodes poll five times between the discovery and the frames, so their replies are
        // waiting when the first frame reads them.
        for (int k = 0; k < 5; ++k) SimulatedLedNode::pollAll(all(), 2);
        for (int k = 0; k < frames; ++k) frame();
    }

    LogCapture log;
    NetworkLab lab;
    std::vector<std::unique_ptr<SimulatedLedNode>> nodes;
    std::unique_ptr<TrellServer> server;
    Picture picture{32, 8};
};

}  // namespace

TEST_F(TrellNetNodes, APlainNodeIsInTheOutputTableWithinTwoCycles) {
    SimulatedLedNode::Config config;
    config.deviceId = 7001;
    config.manufacturerId = 34;
    config.name = "Stage left";
    config.width = 12;
    config.height = 3;
    addNode(config);
    startServer();
    LAB_ENTER(in, lab, true);
    for (int c = 0; c < 2 && server->getNumOutputs() == 0; ++c) cycle();
    ASSERT_EQ(1, server->getNumOutputs()) << log.text();
    int w = 0, h = 0;
    server->getOutputDeviceSize(0, w, h);
    EXPECT_EQ(12, w);
    EXPECT_EQ(3, h);
    char name[64] = {};
    server->getDeviceOutputName(0, name, sizeof name);
    EXPECT_STREQ("Stage left", name);
    char maker[64] = {};
    server->getDeviceOutputManufacturerString(0, maker, sizeof maker);
    EXPECT_STREQ("Zandrel", maker);
    // The output id is the device id times 100 plus the output index, so 7001 gives 700100. The
    // unique id keeps the manufacturer in the upper 32 bits and the device id in the lower 32.
    EXPECT_EQ(700100, server->getDeviceOutputID(0));
    EXPECT_EQ(7001u | 34ull << 32, server->getOutputUniqueID(0));
    EXPECT_STREQ(lab.nodeAddress(0).c_str(), server->getOutputSourceAddress(0));
}

TEST_F(TrellNetNodes, ANodeWithoutAddressGetsTheFirstFreeHostNumberAndIsThenStreamed) {
    SimulatedLedNode::Config config;
    config.deviceId = 7002;
    config.rawDevice = NetworkLab::nodeDevice();
    SimulatedLedNode& node = addNode(config);
    startServer();
    {
        LAB_ENTER(in, lab, true);
        for (int c = 0; c < 6 && node.assignedAddresses().empty(); ++c) cycle();
        ASSERT_FALSE(node.assignedAddresses().empty()) << log.text();
        EXPECT_EQ("10.77.0.40", node.assignedAddresses().front());
        EXPECT_EQ(0u, node.pixelMessageCount()) << "nothing is streamed to a node without an address";
    }
    std::string why;
    ASSERT_TRUE(lab.addNodeAddress("10.77.0.40", &why)) << why;
    {
        LAB_ENTER(in, lab, false);
        ASSERT_TRUE(node.adoptAddress("10.77.0.40", &why)) << why;
    }
    LAB_ENTER(in, lab, true);
    for (int c = 0; c < 6 && node.pixelMessageCount() == 0; ++c) cycle(20);
    EXPECT_GT(node.pixelMessageCount(), 0u) << log.text();
    EXPECT_STREQ("10.77.0.40", server->getOutputSourceAddress(0));
    EXPECT_TRUE(log.contains("assigned 10.77.0.40 to device id 7002")) << log.text();
}

TEST_F(TrellNetNodes, AMultiOutputNodeGetsOneSegmentPerOutputWithTheLittleEndianLedCount) {
    SimulatedLedNode::Config config;
    config.deviceId = 7003;
    config.manufacturerId = 3;
    config.name = "Force";
    config.records = SimulatedLedNode::outputsRecord(3, 1, 0, 24, 1);
    const std::vector<uint8_t> formats = SimulatedLedNode::formatsRecord(2, {"2812", "1903", "A102"});
    config.records.insert(config.records.end(), formats.begin(), formats.end());
    SimulatedLedNode& node = addNode(config);
    startServer();
    LAB_ENTER(in, lab, true);
    for (int c = 0; c < 3 && server->getNumInterfaces() == 0; ++c) cycle();
    ASSERT_EQ(1, server->getNumInterfaces()) << log.text();
    ASSERT_EQ(3, server->getNumOutputs());
    char name[64] = {};
    server->getDeviceOutputName(2, name, sizeof name);
    EXPECT_STREQ("Force 1-3-1", name);
    EXPECT_EQ(700302, server->getDeviceOutputID(2));
    // Output 1 is switched to 300 LEDs in the 1903 format. clearRecords drops what the node got
    // before, so the messages counted come after the change.
    ASSERT_EQ(0, server->setInterfaceOutputIndexState(0, 1, 300, 1, fourCC("1903")));
    node.clearRecords();
    for (int c = 0; c < 4 && node.pixelMessages().size() < 3; ++c) cycle(10);
    ASSERT_GE(node.pixelMessages().size(), 3u) << log.text();
    // The last three segments are one frame's message, in output order.
    const auto& messages = node.pixelMessages();
    const size_t first = messages.size() - 3;
    const uint32_t counts[3] = {32, 300, 32};
    const uint32_t formatIds[3] = {fourCC("2812"), fourCC("1903"), fourCC("2812")};
    for (int k = 0; k < 3; ++k) {
        const std::vector<uint8_t>& m = messages[first + k].bytes;
        SCOPED_TRACE("segment " + std::to_string(k));
        // A segment is a 24-byte header plus 3 bytes per LED, so output 1 is 24 + 300*3 = 924
        // bytes. Its count 300 is sent as 44 then 1, low byte first.
        ASSERT_EQ(24u + counts[k] * 3, m.size());
        EXPECT_EQ(k, m[16]) << "output index";
        EXPECT_EQ(0, m[17]);
        EXPECT_EQ(counts[k] & 0xFF, m[18]) << "LED count, low byte first";
        EXPECT_EQ(counts[k] >> 8, m[19]);
        EXPECT_EQ(formatIds[k], readU32(m.data() + 20));
        EXPECT_EQ(messages[first].frame, messages[first + k].frame) << "one frame number for all segments";
    }
}

namespace {

// Runs cycles until the firmware check had its chance: the node must have been
// streamed more than 100 frames and be known for more than five cycles.
void runUntilFirmwareChecked(TrellServer& server, std::function<void(int)> cycle) {
    // Up to 40 cycles of 30 frames. The loop stops early once device 0 is checked and no transfer
    // is running; callers then assert that the check happened.
    for (int c = 0; c < 40; ++c) {
        cycle(30);
        const TrellDevice* d = server.device(0);
        if (d && d->firmware_checked_ && !d->firmware_active_) break;
    }
}

// A two-output node of firmware 1.0.`revision` with the 2812 format.
SimulatedLedNode::Config trellForceNode(uint32_t deviceId, uint8_t revision) {
    SimulatedLedNode::Config config;
    config.deviceId = deviceId;
    config.records = SimulatedLedNode::outputsRecord(2, 1, 0, revision, 1);
    const std::vector<uint8_t> formats = SimulatedLedNode::formatsRecord(1, {"2812"});
    config.records.insert(config.records.end(), formats.begin(), formats.end());
    return config;
}

// A firmware package of `length` pseudo-random bytes, installed as an
// installation would have it, in a folder of its own that goes with the object.
class InstalledPackage {
public:
    InstalledPackage(const std::string& name, uint32_t length) {
        // mkdtemp fills the XXXXXX in pattern; if it fails, folder_ stays empty.
        char pattern[] = "/tmp/trellnet-firmware-XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "";
        bytes_.resize(length);
        // A xorshift32 generator with shifts 13, 17 and 5 from a fixed seed, so the package bytes
        // are the same on every run; each byte is the state's top eight bits.
        uint32_t state = 0x2545F491u;
        for (uint8_t& b : bytes_) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            b = (uint8_t)(state >> 24);
        }
        path_ = folder_ + "/" + name;
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()), length);
    }
    ~InstalledPackage() {
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }
    const std::string& folder() const { return folder_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::string folder_, path_;
    std::vector<uint8_t> bytes_;
};

// 84 chunks, the last one short.
constexpr uint32_t kPackageLength = 83 * 1024 + 1016;

}  // namespace

TEST_F(TrellNetNodes, AnOlderNodeReceivesTheInstalledPackageOnceAndWhole) {
    InstalledPackage installed("TrellForceFirmware-1.0.24.zip", kPackageLength);
    SimulatedLedNode& node = addNode(trellForceNode(7004, 23));
    startServer();
    TrellForceFirmwarePackage package;
    // The node reports revision 23 and the package is 1.0.24, so the node is older and must be
    // sent the package.
    ASSERT_TRUE(TrellForceFirmwareLoad(installed.folder().c_str(), package)) << log.text();
    server->setFirmwarePackage(std::move(package));
    LAB_ENTER(in, lab, true);
    runUntilFirmwareChecked(*server, [this](int frames) { cycle(frames); });
    ASSERT_TRUE(server->device(0) && server->device(0)->firmware_checked_) << log.text();
    // A few more cycles: the node reconnects and is streamed, but never offered the package again.
    for (int c = 0; c < 8; ++c) cycle(30);
    const auto& chunks = node.firmwareChunks();
    const uint32_t count = kPackageLength / 1024 + 1;
    ASSERT_EQ(count, chunks.size()) << log.text();
    EXPECT_EQ(84u, count);
    std::vector<uint8_t> received;
    for (uint32_t i = 0; i < count; ++i) {
        const std::vector<uint8_t>& c = chunks[i];
        SCOPED_TRACE("chunk " + std::to_string(i));
        // Each chunk is 1060 bytes, a 36-byte header and a 1024-byte payload area, even the short
        // last one. The header has the version from byte 8, the package length at 16, the chunk
        // count at 20, the index at 24, the payload length at 28 and the offset at 32.
        ASSERT_EQ(1060u, c.size());
        EXPECT_EQ(1, c[8]);
        EXPECT_EQ(0, c[9]);
        EXPECT_EQ(24, c[10]) << "the version comes from the installed file";
        EXPECT_EQ(1, c[11]);
        EXPECT_EQ(1, c[12]);
        EXPECT_EQ(kPackageLength, readU32(c.data() + 16));
        EXPECT_EQ(count, readU32(c.data() + 20));
        EXPECT_EQ(i, readU32(c.data() + 24));
        const uint32_t length = readU32(c.data() + 28);
        EXPECT_EQ(i + 1 == count ? 1016u : 1024u, length);
        EXPECT_EQ(i * 1024u, readU32(c.data() + 32));
        received.insert(received.end(), c.begin() + 36, c.begin() + 36 + length);
    }
    EXPECT_TRUE(received == installed.bytes()) << "the chunks reassemble to the installed package";
    EXPECT_GT(node.closeMessages(), 0) << "the connection is closed after the update";
    EXPECT_EQ(0, node.brokenStreams()) << "no pixel message cuts into a chunk";
}

TEST_F(TrellNetNodes, NoNodeIsSentFirmwareWithoutAPackageOrANewerOne) {
    // In each case no transfer may start. Each case uses a fresh device id and its own server, and
    // drops both server and nodes at its end, so the next case starts clean.
    struct Case {
        const char* name;
        const char* installed;  // nullptr: no package
        uint8_t nodeRevision;
    } cases[] = {
        {"no package installed, an old node", nullptr, 23},
        {"a package of the node's own version", "TrellForceFirmware-1.0.24.zip", 24},
        {"a package older than the node", "TrellForceFirmware-1.0.24.zip", 30},
    };
    uint32_t deviceId = 7010;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<InstalledPackage> installed;
        if (c.installed) installed = std::make_unique<InstalledPackage>(c.installed, kPackageLength);
        SimulatedLedNode& node = addNode(trellForceNode(deviceId++, c.nodeRevision));
        startServer();
        if (installed) {
            TrellForceFirmwarePackage package;
            ASSERT_TRUE(TrellForceFirmwareLoad(installed->folder().c_str(), package));
            server->setFirmwarePackage(std::move(package));
        }
        {
            LAB_ENTER(in, lab, true);
            runUntilFirmwareChecked(*server, [this](int frames) { cycle(frames); });
            ASSERT_TRUE(server->device(0) && server->device(0)->firmware_checked_) << log.text();
            EXPECT_TRUE(node.firmwareChunks().empty());
            EXPECT_GT(node.pixelMessageCount(), 100u) << "the node is streamed all along";
            server.reset();
        }
        nodes.clear();
        log.clear();
    }
}

TEST_F(TrellNetNodes, NodesPastThePixelBudgetAreNeitherConnectedNorStreamed) {
    SimulatedLedNode::Config first;
    first.deviceId = 7020;
    first.width = 10;
    first.height = 10;
    SimulatedLedNode::Config second = first;
    second.deviceId = 7021;
    SimulatedLedNode& inside = addNode(first);
    SimulatedLedNode& outside = addNode(second);
    startServer();
    // Both nodes have 10x10 = 100 LEDs, so a budget of 150 has room for only one. Cycles run until
    // both are known and the node that fits has had 20 messages.
    server->setPixelBudget(150);  // room for one node of 100 LEDs
    LAB_ENTER(in, lab, true);
    for (int c = 0; c < 6 && (server->getNumPhysicalDevices() < 2 || inside.pixelMessageCount() < 20); ++c) cycle(10);
    ASSERT_EQ(2, server->getNumPhysicalDevices()) << log.text();
    // The first node in the table is the one that fits.
    SimulatedLedNode& streamed = server->device(0)->reply_info_.deviceId == 7020 ? inside : outside;
    SimulatedLedNode& refused = &streamed == &inside ? outside : inside;
    EXPECT_GT(streamed.pixelMessageCount(), 0u) << log.text();
    EXPECT_EQ(0, refused.connectionsAccepted()) << log.text();
    EXPECT_EQ(0u, refused.pixelMessageCount());
    EXPECT_EQ(nullptr, server->pixelBuffer(1, 0)) << "no buffer for a node past the budget";
    // The refusal must be logged exactly once over all cycles; the second search starts just past
    // the first hit.
    const std::string line = "asks for 100 LEDs, more than is left of the budget of 150 LEDs: not streamed";
    const std::string text = log.text();
    const size_t at = text.find(line);
    EXPECT_NE(std::string::npos, at) << text;
    EXPECT_EQ(std::string::npos, text.find(line, at + 1)) << "logged once:\n" << text;
}

TEST_F(TrellNetNodes, ASilentNodeIsNotAliveAtTheThirdSilentCycle) {
    SimulatedLedNode::Config config;
    config.deviceId = 7006;
    SimulatedLedNode& node = addNode(config);
    startServer();
    LAB_ENTER(in, lab, true);
    for (int c = 0; c < 3 && server->getNumOutputs() == 0; ++c) cycle();
    ASSERT_EQ(1, server->getNumOutputs());
    cycle();
    ASSERT_EQ(1, server->isDeviceOutputAlive(0));
    node.answering = false;
    // A node that stops answering stays alive through two silent cycles and is reported dead at
    // the third.
    const int expected[3] = {1, 1, 0};
    for (int silent = 0; silent < 3; ++silent) {
        cycle();
        EXPECT_EQ(expected[silent], server->isDeviceOutputAlive(0)) << "after silent cycle " << silent + 1;
    }
}

TEST_F(TrellNetNodes, TheServersOwnAddressIsNeverHandedOut) {
    std::string why;
    ASSERT_TRUE(lab.addServerAddress("10.77.0.40", &why)) << why;
    SimulatedLedNode::Config config;
    config.deviceId = 7007;
    config.rawDevice = NetworkLab::nodeDevice();
    SimulatedLedNode& node = addNode(config);
    startServer();
    LAB_ENTER(in, lab, true);
    for (int c = 0; c < 6 && node.assignedAddresses().empty(); ++c) cycle();
    ASSERT_FALSE(node.assignedAddresses().empty()) << log.text();
    EXPECT_EQ("10.77.0.41", node.assignedAddresses().front());
}
