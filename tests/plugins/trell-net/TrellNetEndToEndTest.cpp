// The whole streaming path between two private network namespaces: the server
// discovers a simulated node, connects to it and streams a known frame; the node
// must see consecutive frame numbers, each followed by one "present" with the same
// number, and exactly the pixel bytes the sampler produces.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "NetworkLab.h"
#include "Server/TrellNetServer.h"
#include "SimulatedLedNode.h"
#include "TrellNetTestHelpers.h"

using namespace trellnet;

namespace {

constexpr int kWaitRounds = 300;  // x 10 ms: every wait below ends within 3 s

struct Frame {
    int w, h;
    std::vector<uint8_t> bytes;
    CBitMap map{};
    Frame(int w_, int h_) : w(w_), h(h_), bytes((size_t)w_ * h_ * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &bytes[((size_t)y * w + x) * 4];
                p[0] = (uint8_t)(x * 16 + y);  // blue
                p[1] = (uint8_t)(100 + x);     // green
                p[2] = (uint8_t)(200 + y);     // red
                p[3] = 9;
            }
        map.data = bytes.data();
        map.bitsPerPixel = 32;
        map.bounds = {0, 0, (int16_t)h, (int16_t)w};
        map.rowBytes = w * 4;
    }
};

// A node of one output of width x height LEDs.
SimulatedLedNode::Config sizedNode(uint32_t deviceId, uint32_t width, uint32_t height) {
    SimulatedLedNode::Config config;
    config.deviceId = deviceId;
    config.width = width;
    config.height = height;
    return config;
}

class TrellNetEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.create(1, &why)) << why;
    }

    // Makes a node inside the node namespace.
    std::unique_ptr<SimulatedLedNode> makeNode(SimulatedLedNode::Config config) {
        LAB_ENTER_OR_RETURN(in, lab, false, nullptr);
        config.address = lab.nodeAddress(0);
        auto node = std::make_unique<SimulatedLedNode>(config);
        std::string why;
        EXPECT_TRUE(node->start(&why)) << why;
        return node;
    }

    // Discovery until the server knows the node (bounded).
    bool discover(TrellServer& server, SimulatedLedNode& node, int width, int height) {
        // The plug-in sets the mapping size from every frame, so it is known when a
        // node's default window is made.
        server.setMappingGlobals({width, height, 0});
        for (int round = 0; round < kWaitRounds; ++round) {
            // A fresh veth may drop the first datagrams until its queue is active:
            // ask again now and then, as the plug-in does every few seconds.
            if (round % 25 == 0) server.sendDiscoveryMessage();
            node.poll(10);
            while (server.readOneBroadcastReply()) {
            }
            const TrellDevice* d = server.device(0);
            if (d && d->last_broadcast_reply_ == server.broadcastCount()) return true;
        }
        return false;
    }

    // One frame through the server, then the node reads until it has the frame's
    // pixels and "present" (bounded).
    void streamFrame(TrellServer& server, SimulatedLedNode& node, const CBitMap& frame, size_t expectedPixels,
                     size_t expectedPresents) {
        server.readDevicesMessages();
        server.setMappingGlobals({frame.bounds.right - frame.bounds.left, frame.bounds.bottom - frame.bounds.top, 0});
        server.updateDevices(&frame);
        for (int round = 0; round < kWaitRounds; ++round) {
            if (node.pixelMessages().size() >= expectedPixels && node.presents().size() >= expectedPresents) break;
            node.poll(10);
        }
    }

    LogCapture log;
    NetworkLab lab;
};

}  // namespace

TEST_F(TrellNetEndToEnd, StreamsConsecutiveFramesWithTheSampledPixels) {
    SimulatedLedNode::Config config = sizedNode(4242, 8, 4);
    auto node = makeNode(config);
    LAB_ENTER(in, lab, true);
    TrellServer server("");
    ASSERT_EQ(1, server.socketsReady());
    ASSERT_TRUE(discover(server, *node, 8, 4)) << log.text();

    const Frame frame(8, 4);
    // What the sampler must make of it: an RGB node over the whole frame gets the
    // frame's bytes blue, green, red for every pixel, row by row.
    std::vector<uint8_t> expected;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = &frame.bytes[((size_t)y * 8 + x) * 4];
            expected.insert(expected.end(), {p[0], p[1], p[2]});
        }

    constexpr int kFrames = 6;
    const uint8_t* firstBuffer = nullptr;
    for (int i = 0; i < kFrames; ++i) {
        streamFrame(server, *node, frame.map, (size_t)i + 1, (size_t)i + 1);
        if (i == 0) firstBuffer = server.pixelBuffer(0, 0);
        EXPECT_EQ(firstBuffer, server.pixelBuffer(0, 0)) << "the pixel message is made once and reused";
    }

    ASSERT_EQ((size_t)kFrames, node->pixelMessages().size()) << log.text();
    ASSERT_EQ((size_t)kFrames, node->presents().size());
    EXPECT_EQ(1, node->connectionsAccepted());
    for (int i = 0; i < kFrames; ++i) {
        const auto& m = node->pixelMessages()[(size_t)i];
        EXPECT_EQ((uint32_t)i, m.frame) << "frame numbers are consecutive";
        EXPECT_EQ((uint32_t)i, node->presents()[(size_t)i]) << "one present per frame, same number";
        ASSERT_EQ(24u + 8 * 4 * 3, m.bytes.size());
        PixelHeader h{};
        ASSERT_TRUE(decodePixelHeader(m.bytes.data(), m.bytes.size(), h));
        EXPECT_EQ(m.bytes.size(), h.length);
        EXPECT_EQ(toHex(expected), toHex(std::vector<uint8_t>(m.bytes.begin() + 24, m.bytes.end()))) << "frame " << i;
    }
    // Each frame's pixels come before its "present".
    const auto& events = node->events();
    ASSERT_EQ((size_t)2 * kFrames, events.size());
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_EQ(SimulatedLedNode::EventKind::Pixels, events[2 * (size_t)i].kind) << "frame " << i;
        EXPECT_EQ(SimulatedLedNode::EventKind::Present, events[2 * (size_t)i + 1].kind) << "frame " << i;
        EXPECT_EQ(events[2 * (size_t)i].frame, events[2 * (size_t)i + 1].frame);
    }
    EXPECT_EQ(0, node->brokenStreams());
    EXPECT_EQ(server.frameCount(), (uint32_t)kFrames);
}

TEST_F(TrellNetEndToEnd, PerFrameConnectionsAreOpenedAndClosedEveryFrame) {
    SimulatedLedNode::Config config = sizedNode(77, 2, 2);
    config.connectPerFrame = true;
    auto node = makeNode(config);
    LAB_ENTER(in, lab, true);
    TrellServer server("");
    ASSERT_TRUE(discover(server, *node, 2, 2)) << log.text();
    const Frame frame(2, 2);
    for (int i = 0; i < 3; ++i) streamFrame(server, *node, frame.map, (size_t)i + 1, (size_t)i + 1);
    for (int round = 0; round < kWaitRounds && node->closeMessages() < 3; ++round) node->poll(10);
    EXPECT_EQ(3u, node->pixelMessages().size());
    EXPECT_EQ(3, node->connectionsAccepted());
    EXPECT_EQ(3, node->closeMessages());
    EXPECT_EQ(0, server.device(0)->socket_);
}

TEST_F(TrellNetEndToEnd, AClosedConnectionWaitsForTheNextReply) {
    SimulatedLedNode::Config config = sizedNode(78, 2, 1);
    auto node = makeNode(config);
    LAB_ENTER(in, lab, true);
    TrellServer server("");
    ASSERT_TRUE(discover(server, *node, 2, 1));
    const Frame frame(2, 1);
    streamFrame(server, *node, frame.map, 1, 1);
    ASSERT_NE(0, server.device(0)->socket_);
    server.closeConnection(0);
    streamFrame(server, *node, frame.map, 1, 2);
    EXPECT_EQ(0, server.device(0)->socket_) << "no new connection before the node replies again";
    EXPECT_EQ(1u, node->pixelMessages().size());
    ASSERT_TRUE(discover(server, *node, 2, 1));
    streamFrame(server, *node, frame.map, 2, 3);
    EXPECT_EQ(2, node->connectionsAccepted());
    ASSERT_EQ(2u, node->pixelMessages().size());
    EXPECT_EQ(2u, node->pixelMessages()[1].frame);
}

TEST_F(TrellNetEndToEnd, ASlowNodeSkipsFramesButItsStreamStaysWhole) {
    SimulatedLedNode::Config config;
    config.deviceId = 79;
    config.width = 160;
    config.height = 120;  // 57,624 bytes a frame
    config.receiveBufferBytes = 4096;
    auto node = makeNode(config);
    LAB_ENTER(in, lab, true);
    TrellServer server("");
    ASSERT_TRUE(discover(server, *node, 160, 120));
    const Frame frame(160, 120);
    // The node stops reading: the socket fills, a send ends part way, and later
    // frames find it full.
    for (int i = 0; i < 8; ++i) {
        server.readDevicesMessages();
        server.updateDevices(&frame.map);
    }
    const uint32_t sentFrames = server.frameCount();
    // It reads again; the server finishes the partial frame before any other, and
    // from then on every frame arrives (at most 100 more frames).
    for (int i = 0; i < 100; ++i) {
        server.readDevicesMessages();
        server.updateDevices(&frame.map);
        for (int round = 0; round < 5; ++round) node->poll(10);
        const auto& got = node->pixelMessages();
        if (i >= 9 && !got.empty() && got.back().frame + 1 == server.frameCount()) break;
    }
    const auto& messages = node->pixelMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(0, node->brokenStreams());
    EXPECT_EQ(1, node->connectionsAccepted()) << "a full socket does not close the connection";
    EXPECT_NE(0, server.device(0)->socket_);
    EXPECT_LT(messages.size(), (size_t)server.frameCount()) << "some frames were skipped";
    for (size_t i = 0; i < messages.size(); ++i) {
        ASSERT_EQ(24u + 160 * 120 * 3, messages[i].bytes.size()) << "message " << i;
        EXPECT_EQ(trellnet::readU32(messages[i].bytes.data()), messages[i].bytes.size());
        if (i) {
            EXPECT_LT(messages[i - 1].frame, messages[i].frame) << "message " << i;
        }
    }
    EXPECT_EQ(server.frameCount() - 1, messages.back().frame) << "the last frame arrives whole";
    EXPECT_GT(server.frameCount(), sentFrames);
    EXPECT_GT(server.device(0)->partial_sends_, 0) << "a send ended part way";
    EXPECT_GT(server.device(0)->skipped_frames_, 0);
}

TEST_F(TrellNetEndToEnd, ANodeThatStaysBehindIsClosed) {
    SimulatedLedNode::Config config = sizedNode(80, 160, 120);
    config.receiveBufferBytes = 4096;
    auto node = makeNode(config);
    LAB_ENTER(in, lab, true);
    TrellServer server("");
    ASSERT_TRUE(discover(server, *node, 160, 120));
    const Frame frame(160, 120);
    // The node never reads: after ten frames behind, its connection is given up.
    for (int i = 0; i < 30 && (i == 0 || server.device(0)->socket_ != 0); ++i) server.updateDevices(&frame.map);
    EXPECT_EQ(0, server.device(0)->socket_);
    EXPECT_TRUE(log.contains("did not take a whole frame in 10 frames, closing connection")) << log.text();
    EXPECT_EQ(-1, server.device(0)->last_broadcast_reply_) << "reconnected only after its next reply";
}

TEST_F(TrellNetEndToEnd, NodeMessagesOverTheConnection) {
    SimulatedLedNode::Config config = sizedNode(81, 3, 1);
    config.samplingType = 1;  // its geometry comes over the connection
    auto node = makeNode(config);
    LAB_ENTER(in, lab, true);
    TrellServer server("");
    ASSERT_TRUE(discover(server, *node, 4, 2));
    const Frame frame(4, 2);
    // The connection is opened by the first frame; without a geometry no pixels go out.
    streamFrame(server, *node, frame.map, 0, 1);
    for (int round = 0; round < kWaitRounds && node->openConnections() == 0; ++round) node->poll(10);
    ASSERT_EQ(1, node->openConnections());
    EXPECT_TRUE(node->pixelMessages().empty());

    auto deliver = [&](const std::vector<uint8_t>& bytes, auto done) {
        node->sendToServer(bytes);
        for (int round = 0; round < kWaitRounds && !done(); ++round) {
            server.readDevicesMessages();
            usleep(2000);
        }
    };
    const TrellDevice* d = server.device(0);

    // A device message is read whole and dropped; a 2D geometry behind it is taken.
    std::vector<uint8_t> message(20, 0);
    writeU32(&message[0], 20);
    writeU32(&message[4], kMsgDeviceMessage);
    const uint32_t xy[6] = {0, 0, 32768, 32768, 65535, 65535};
    std::vector<uint8_t> geometry(12 + 24);
    encode2DGeometry(xy, 3, geometry.data());
    std::vector<uint8_t> both(message.size() + geometry.size());
    std::copy(message.begin(), message.end(), both.begin());
    std::copy(geometry.begin(), geometry.end(), both.begin() + (long)message.size());
    deliver(both, [&] { return d->geometry_2d_ != nullptr; });
    ASSERT_NE(nullptr, d->geometry_2d_) << log.text();
    EXPECT_EQ(3u, d->geometry_2d_->count);

    streamFrame(server, *node, frame.map, 1, 2);
    ASSERT_EQ(1u, node->pixelMessages().size());
    EXPECT_EQ(24u + 3 * 3, node->pixelMessages()[0].bytes.size()) << "one pixel per geometry point";

    // A geometry whose count does not match its length is dropped; the old one stays.
    std::vector<uint8_t> lying = geometry;
    writeU32(&lying[8], 2);
    log.clear();
    deliver(lying, [&] { return log.contains("Dropped the 2d geometry"); });
    EXPECT_TRUE(log.contains("Dropped the 2d geometry")) << log.text();
    ASSERT_NE(nullptr, d->geometry_2d_);
    EXPECT_EQ(3u, d->geometry_2d_->count);
    EXPECT_NE(0, d->socket_);

    // An unknown message stays unread and the connection stays.
    std::vector<uint8_t> unknown(16, 0);
    writeU32(&unknown[0], 16);
    writeU32(&unknown[4], 99);
    log.clear();
    deliver(unknown, [&] { return log.contains("Received message 99"); });
    server.readDevicesMessages();
    EXPECT_TRUE(log.contains("Received message 99")) << log.text();
    EXPECT_NE(0, d->socket_);
}

TEST_F(TrellNetEndToEnd, ABrokenMessageFromTheNodeEndsTheConnection) {
    struct Case {
        const char* name;
        uint32_t deviceId;
        const char* bytes;
        const char* logged;
    } cases[] = {
        {"shorter than its header", 82, "00000004 00000006", "sent a message of length 4, closing connection"},
        // 4 GB announced: nothing is allocated for it, the stream cannot be followed.
        {"oversized geometry", 83, "ffffffff 00000008 00000001",
         "!!! Error Receiving 2d geometry, wrong message length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedLedNode::Config config;
        config.deviceId = c.deviceId;
        config.width = 2;
        config.height = 1;
        auto node = makeNode(config);
        LAB_ENTER(in, lab, true);
        TrellServer server("");
        ASSERT_TRUE(discover(server, *node, 2, 1));
        const Frame frame(2, 1);
        streamFrame(server, *node, frame.map, 1, 1);
        ASSERT_EQ(1, node->openConnections());
        node->sendToServer(hexBytes(c.bytes));
        for (int round = 0; round < kWaitRounds && server.device(0)->socket_ != 0; ++round) {
            server.readDevicesMessages();
            usleep(2000);
        }
        EXPECT_EQ(0, server.device(0)->socket_);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_EQ(nullptr, server.device(0)->geometry_2d_);
    }
}
