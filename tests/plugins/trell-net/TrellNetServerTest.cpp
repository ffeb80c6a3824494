// The server inside private network namespaces: interface detection, node
// records from discovery replies (good and malformed), selection and the output
// list, and the frame loop without nodes.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "NetworkLab.h"
#include "Server/TrellNetServer.h"
#include "LabServerTest.h"
#include "TrellNetTestHelpers.h"

using namespace trellnet;

namespace {

// Builds a 172-byte discovery reply through encodeDiscoveryReply, with its length field equal to
// the buffer size and three 8-bit channels with ids 1, 2 and 3. A node made from it should
// therefore report 24 bits per pixel and three channels. Tests patch single big-endian fields of
// the result at fixed offsets (0, 16, 100, 120, 124, 160, 164) to build changed or malformed
// variants.
std::vector<uint8_t> replyBytes(uint32_t device, const char* name = "node", uint32_t width = 4, uint32_t height = 2,
                                uint32_t samplingType = 0) {
    DiscoveryReply r{};
    r.length = 172;
    r.deviceId = device;
    r.manufacturerId = 34;
    snprintf(r.name, sizeof r.name, "%s", name);
    r.tcpPort = 4000;
    r.samplingType = samplingType;
    r.channels[0] = {1, 8};
    r.channels[1] = {2, 8};
    r.channels[2] = {3, 8};
    r.width = width;
    r.height = height;
    std::vector<uint8_t> b(172);
    encodeDiscoveryReply(r, b.data(), b.size());
    return b;
}

using TrellServerTest = LabServerTest;

}  // namespace

// This test runs inside a namespace from createIsolated, which has no private interface. The
// server opens no socket, finds no interface and logs the broadcast-address error. A later
// discovery call must leave broadcastCount at 0. When the lab cannot be built on this host, the
// test is skipped rather than failed.
TEST(TrellServerAlone, NoLocalInterfaceMeansNoDiscovery) {
    std::string why;
    if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
    NetworkLab lab;
    ASSERT_TRUE(lab.createIsolated(&why)) << why;
    LAB_ENTER(guard, lab, true);
    LogCapture log;
    TrellServer server("");
    EXPECT_EQ(0, server.socketsReady());
    EXPECT_EQ(0, server.numInterfaces());
    EXPECT_TRUE(log.contains("set broadcast address error : no private network interface")) << log.text();
    server.sendDiscoveryMessage();
    EXPECT_EQ(0, server.broadcastCount()) << "no discovery without sockets";
}

TEST(TrellServerInterfaces, AddressClasses) {
    struct Case {
        const char* address;
        int type;
    };
    const Case cases[] = {{"0.1.2.3", 1},      {"10.0.0.5", 2},     {"2.1.1.1", 2},      {"169.254.3.4", 2},
                          {"169.253.3.4", 3},  {"172.16.0.1", 2},   {"172.31.9.9", 2},   {"172.32.0.1", 3},
                          {"192.168.1.7", 2},  {"192.169.1.7", 3},  {"127.0.0.1", 3},    {"8.8.8.8", 3}};
    for (const Case& c : cases) {
        in_addr a;
        inet_pton(AF_INET, c.address, &a);
        // iptype is given a host-order value, hence the ntohl on the network-order result of
        // inet_pton.
        EXPECT_EQ(c.type, TrellServer::iptype(ntohl(a.s_addr))) << c.address;
    }
}

TEST_F(TrellServerTest, UsesTheLocalInterfaceWithItsBroadcastAddress) {
    ASSERT_EQ(1, server->socketsReady());
    ASSERT_EQ(1, server->numInterfaces());
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &server->interfaceAt(0).address.sin_addr, text, sizeof text);
    EXPECT_STREQ("10.77.0.1", text);
    inet_ntop(AF_INET, &server->interfaceAt(0).broadcast.sin_addr, text, sizeof text);
    EXPECT_STREQ("10.77.0.255", text);
    EXPECT_EQ(3101, ntohs(server->interfaceAt(0).broadcast.sin_port));
    // The default mask when the system gives none.
    in_addr a;
    inet_pton(AF_INET, "10.1.2.3", &a);
    EXPECT_EQ(htonl(0xFF000000u), server->GetSubnetMask(a.s_addr));
    inet_pton(AF_INET, "192.168.1.7", &a);
    EXPECT_EQ(htonl(0xFFFFFF00u), server->GetSubnetMask(a.s_addr));
}

TEST_F(TrellServerTest, ServerNamesUpTo31Characters) {
    server->setServerName("Trelt-Net Server");
    EXPECT_STREQ("Trelt-Net Server", server->serverName());
    const std::string n31(31, 'a'), n32(32, 'b');
    server->setServerName(n31.c_str());
    EXPECT_EQ(n31, server->serverName());
    // A 32-character name is refused as a whole, not truncated. The expected value is the earlier
    // 31 'a's, not 31 'b's.
    server->setServerName(n32.c_str());
    EXPECT_EQ(n31, server->serverName());
}

TEST_F(TrellServerTest, AReplyAddsANodeOnce) {
    // The two identical replies from the default sender refresh one record; id 6 from another
    // address adds a second. Each node has one window, so there are two outputs and index 2 is out
    // of range. The interface's reply count is 3 because the duplicate is counted too.
    server->sendDiscoveryMessage();
    feed(replyBytes(5, "first"));
    feed(replyBytes(5, "first"));
    feed(replyBytes(6, "second"), "10.77.0.11");
    ASSERT_EQ(2, server->getNumPhysicalDevices());
    const TrellDevice* d = server->device(0);
    EXPECT_EQ(5u, d->reply_info_.deviceId);
    EXPECT_EQ(24, d->bits_per_pixel_);
    EXPECT_EQ(3, d->num_channels_);
    EXPECT_EQ(1, d->num_windows_);
    EXPECT_EQ(0, d->ip_state_);
    // last_broadcast_reply_ records the discovery cycle in which the node last answered, here the
    // single broadcast sent above.
    EXPECT_EQ(server->broadcastCount(), d->last_broadcast_reply_);
    EXPECT_EQ(2, server->getNumOutputs());
    EXPECT_EQ(1, server->isDeviceOutputAlive(0));
    EXPECT_EQ(0, server->isDeviceOutputAlive(2));
    EXPECT_EQ(3, server->interfaceAt(0).replies) << "replies are counted per interface";
}

TEST_F(TrellServerTest, MalformedDatagramsAreDroppedAndLogged) {
    std::vector<uint8_t> good = replyBytes(9);
    std::vector<uint8_t> badBits = good;
    // Offset 100 is the first channel's bit count. Setting it to 5 makes 21 bits per pixel, which
    // is not accepted.
    writeU32(&badBits[100], 5);  // 5 + 8 + 8 bits
    std::vector<uint8_t> overflow = good;
    // Width and height of 0x20000 each multiply to 2^34, which does not fit in 32 bits.
    writeU32(&overflow[160], 0x20000);
    writeU32(&overflow[164], 0x20000);
    std::vector<uint8_t> shortReply(good.begin(), good.begin() + 100);
    std::vector<uint8_t> lying = good;
    // The length field now claims 400 bytes while the datagram carries only 172.
    writeU32(&lying[0], 400);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"short reply", shortReply, "Dropped a discovery reply of 100 bytes"},
        {"length beyond the datagram", lying, "beyond"},
        {"bits per pixel 21", badBits, "bits per pixel"},
        {"width x height overflow", overflow, "too large"},
        {"five bytes", {0, 0, 0, 5, 0}, "shorter than a message header"},
        {"short request", std::vector<uint8_t>{0, 0, 0, 68, 0, 0, 0, 1, 0, 0}, "Dropped a discovery request"},
    };
    // The log is cleared before each case, so each expected message is matched only against that
    // datagram's output. No case may leave a node behind.
    for (const Case& c : cases) {
        log.clear();
        feed(c.bytes);
        EXPECT_EQ(0, server->getNumPhysicalDevices()) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name << ": expected \"" << c.logged << "\" in: " << log.text();
    }
}

TEST_F(TrellServerTest, NodeNamesAreLoggedBoundedAndVerbatim) {
    server->setVerbose(1);
    std::vector<uint8_t> r = replyBytes(11);
    // The 40-byte name field at offset 16 is filled with no terminator, and it starts with "%s".
    // The expected log line holds the literal "%s" followed by exactly 38 N's. This shows the name
    // is printed as data rather than as a format, and that nothing past the field is read.
    memset(&r[16], 'N', 40);  // no terminator in the field
    r[16] = '%';
    r[17] = 's';
    feed(r);
    ASSERT_EQ(1, server->getNumPhysicalDevices());
    EXPECT_TRUE(log.contains("name %s" + std::string(38, 'N') + " port")) << log.text();
}

TEST_F(TrellServerTest, FormatChangeIsTakenIntoUse) {
    feed(replyBytes(12, "n", 4, 2));
    ASSERT_EQ(1, server->getNumPhysicalDevices());
    std::vector<uint8_t> rgbw = replyBytes(12, "n", 4, 2);
    writeU32(&rgbw[120], 14);  // a fourth channel: white extracted from the colours
    writeU32(&rgbw[124], 8);
    // The same id now announces a fourth 8-bit channel at offsets 120 and 124. The existing record
    // is updated in place, giving 32 bits, four channels and white mode 2, with the change logged.
    feed(rgbw);
    const TrellDevice* d = server->device(0);
    EXPECT_EQ(32, d->bits_per_pixel_);
    EXPECT_EQ(2, d->white_mode_);
    EXPECT_EQ(4, d->num_channels_);
    EXPECT_EQ(3, d->channel_map_[3]);
    EXPECT_TRUE(log.contains("has changed pixel format or resolution"));
}

TEST_F(TrellServerTest, TwoDGeometryRecordsAreCheckedBeforeUse) {
    // Sampling type 1 makes the server read a 2D geometry block appended after the 172-byte reply.
    // Here that block is a 12-byte header plus three points of 8 bytes each, 36 bytes in all.
    std::vector<uint8_t> r = replyBytes(13, "geo", 3, 1, 1);
    const uint32_t xy[6] = {0, 0, 100, 100, 65535, 65535};
    std::vector<uint8_t> geo(12 + 24);
    encode2DGeometry(xy, 3, geo.data());
    std::vector<uint8_t> good = r;
    good.insert(good.end(), geo.begin(), geo.end());
    feed(good);
    ASSERT_EQ(1, server->getNumPhysicalDevices());
    ASSERT_NE(nullptr, server->device(0)->geometry_2d_);
    EXPECT_EQ(3u, server->device(0)->geometry_2d_->count);
    EXPECT_EQ(65535u, server->device(0)->geometry_2d_->points()[2].y);

    // Another node whose geometry claims more pixels than it carries.
    std::vector<uint8_t> lying = replyBytes(14, "liar", 3, 1, 1);
    // Offset 8 of the geometry header holds the point count. A count of 1000 against three points
    // carried makes the server keep the node but drop its geometry.
    writeU32(&geo[8], 1000);
    lying.insert(lying.end(), geo.begin(), geo.end());
    log.clear();
    feed(lying);
    ASSERT_EQ(2, server->getNumPhysicalDevices());
    EXPECT_EQ(nullptr, server->device(1)->geometry_2d_);
    EXPECT_TRUE(log.contains("Dropped the 2d geometry")) << log.text();
}

TEST_F(TrellServerTest, SelectionByFlatOutputIndex) {
    feed(replyBytes(1));
    feed(replyBytes(2), "10.77.0.11");
    feed(replyBytes(3), "10.77.0.12");
    // Selection uses flat output indexes. Each of the three nodes has one output, so the indexes
    // are 0, 1 and 2.
    server->selectDeviceOutput(1);
    EXPECT_EQ(0, server->isOutputSelected(0));
    EXPECT_EQ(1, server->isOutputSelected(1));
    server->addSelectDeviceOutput(2);
    EXPECT_EQ(1, server->isOutputSelected(1)) << "adding keeps the others";
    EXPECT_EQ(1, server->isOutputSelected(2));
    server->selectDeviceOutput(0);
    EXPECT_EQ(0, server->isOutputSelected(1)) << "selecting one clears the others";
    server->unselectDeviceOutput(0);
    EXPECT_EQ(0, server->isOutputSelected(0));
    EXPECT_EQ(22, server->device(0)->windows_[0].blink_counter) << "unselecting keeps the counter";
    int rounds = 0;
    while (server->updateSelectionBlinkCounters() && rounds < 100) ++rounds;
    EXPECT_EQ(22, rounds);
    EXPECT_EQ(0, server->updateSelectionBlinkCounters());
    // An index past the last output is ignored rather than selecting anything.
    server->selectDeviceOutput(99);
    EXPECT_EQ(0, server->isOutputSelected(99));
}

TEST_F(TrellServerTest, NodesStopBeingAliveAfterThreeSilentCycles) {
    // The node answers in cycle 1. It stays alive through cycles 2 and 3 and counts as dead from
    // cycle 4, three cycles after its last reply.
    server->sendDiscoveryMessage();
    feed(replyBytes(21));
    for (int cycle = 0; cycle < 2; ++cycle) {
        server->sendDiscoveryMessage();
        EXPECT_EQ(1, server->isDeviceOutputAlive(0)) << "cycle " << cycle;
    }
    server->sendDiscoveryMessage();
    EXPECT_EQ(0, server->isDeviceOutputAlive(0));
}

TEST_F(TrellServerTest, WithoutNodesAFrameSendsNothing) {
    // A 4 x 4 frame at 32 bits with 16-byte rows. With no nodes, updateDevices does not count it
    // as a frame.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0x55);
    CBitMap frame{};
    frame.data = pixels.data();
    frame.bitsPerPixel = 32;
    frame.bounds = {0, 0, 4, 4};
    frame.rowBytes = 16;
    server->updateDevices(&frame);
    EXPECT_EQ(0u, server->frameCount());
}

TEST_F(TrellServerTest, NodesWithoutAddressOrWhileStreamingIsWithdrawnGetNothing) {
    feed(replyBytes(31), "0.0.0.0");
    ASSERT_EQ(1, server->getNumPhysicalDevices());
    std::vector<uint8_t> pixels(4 * 2 * 4, 0x55);
    CBitMap frame{};
    frame.data = pixels.data();
    frame.bitsPerPixel = 32;
    frame.bounds = {0, 0, 2, 4};
    frame.rowBytes = 16;
    server->updateDevices(&frame);
    EXPECT_EQ(nullptr, server->pixelBuffer(0, 0)) << "a node at 0.0.0.0 is not streamed";
    EXPECT_EQ(1u, server->frameCount());
    // Once streaming is withdrawn, updateDevices stops counting frames. status still reports the
    // node but nothing connected.
    server->allowStreaming(0);
    server->updateDevices(&frame);
    EXPECT_EQ(1u, server->frameCount()) << "no frame while streaming is withdrawn";
    int nodes, connected, recent;
    server->status(nodes, connected, recent);
    EXPECT_EQ(1, nodes);
    EXPECT_EQ(0, connected);
}

TEST_F(TrellServerTest, AnUnreachableNodeTimesOutWithoutHoldingTheFrame) {
    server->setMappingGlobals({4, 2, 0});
    server->sendDiscoveryMessage();
    feed(replyBytes(41), "10.77.0.99");  // nobody has this address
    ASSERT_EQ(1, server->getNumPhysicalDevices());
    std::vector<uint8_t> pixels(4 * 2 * 4, 0x55);
    CBitMap frame{};
    frame.data = pixels.data();
    frame.bitsPerPixel = 32;
    frame.bounds = {0, 0, 2, 4};
    frame.rowBytes = 16;
    server->updateDevices(&frame);
    EXPECT_EQ(1u, server->frameCount()) << "the frame goes on without the node";
    EXPECT_NE(0, server->device(0)->connecting_socket_) << "the connection is still being made after the frame";
    EXPECT_FALSE(log.contains("TIMED OUT")) << log.text();
    // Later frames finish the attempt: it is given up after its time.
    for (int round = 0; round < 60 && !log.contains("TIMED OUT"); ++round) {
        usleep(50000);
        server->updateDevices(&frame);
    }
    EXPECT_TRUE(log.contains("connectWithTimeout to 10.77.0.99 TIMED OUT after")) << log.text();
    EXPECT_EQ(0, server->device(0)->socket_);
    EXPECT_EQ(0, server->device(0)->connecting_socket_);
}
