// The whole streaming path between two private network namespaces: the server
// discovers a simulated node, connects to it and streams a known frame; the node
// must see consecutive frame numbers, each followed by one "present" with the same
// number, and exactly the pixel bytes the sampler produces.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "LabServerTest.h"
#include "NetworkLab.h"
#include "Server/TrellNetServer.h"
#include "Patience.h"
#include "SimulatedLedNode.h"
#include "TrellNetTestHelpers.h"
#include "WireRecorder.h"

using namespace trellnet;

namespace {

const int kWaitRounds = patience::scaled(300);  // x 10 ms: every wait below ends within 3 s (scaled)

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

TEST_F(TrellNetEndToEnd, ASlowNodeHoldsTheFramesBackAndItsStreamStaysWhole) {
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
    // The node stops reading: its first frame cannot leave, so its "present" is
    // owed and the frame calls after it send nothing new.
    for (int i = 0; i < 8; ++i) {
        server.readDevicesMessages();
        server.updateDevices(&frame.map);
    }
    EXPECT_EQ(0u, server.frameCount()) << "no present before the frame is on the wire";
    EXPECT_TRUE(server.presentDue());
    EXPECT_EQ(7, server.device(0)->skipped_frames_) << "frames held back";
    // It reads again: from then on every frame arrives (at most 100 more calls).
    for (int i = 0; i < 100; ++i) {
        server.readDevicesMessages();
        server.updateDevices(&frame.map);
        for (int round = 0; round < 5; ++round) node->poll(10);
        const auto& got = node->pixelMessages();
        if (got.size() >= 10 && got.back().frame + 1 >= server.frameCount()) break;
    }
    const auto& messages = node->pixelMessages();
    ASSERT_GE(messages.size(), 10u);
    EXPECT_EQ(0, node->brokenStreams());
    EXPECT_EQ(1, node->connectionsAccepted()) << "a slow node keeps its connection";
    EXPECT_NE(0, server.device(0)->socket_);
    for (size_t i = 0; i < messages.size(); ++i) {
        ASSERT_EQ(24u + 160 * 120 * 3, messages[i].bytes.size()) << "message " << i;
        EXPECT_EQ(trellnet::readU32(messages[i].bytes.data()), messages[i].bytes.size());
        EXPECT_EQ((uint32_t)i, messages[i].frame) << "no frame number is skipped";
    }
}

TEST_F(TrellNetEndToEnd, EachPresentFollowsItsOwnPixelsWhateverHappensBetweenFrames) {
    // What arrives at the nodes' side, in the network's own order.
    std::string why;
    WireRecorder wire;
    {
        LAB_ENTER(in, lab, false);
        ASSERT_TRUE(wire.start(NetworkLab::nodeDevice(), &why)) << why;
    }
    // A quick node, and a slow one whose frames stay in the server's socket and
    // whose sends end part way.
    auto quick = makeNode(sizedNode(91, 16, 4));
    SimulatedLedNode::Config slowConfig = sizedNode(92, 60, 40);
    slowConfig.receiveBufferBytes = 2048;
    auto slow = makeNode(slowConfig);
    LAB_ENTER(in, lab, true);
    TrellServer server("");
    server.setMappingGlobals({64, 32, 0});
    const std::vector<SimulatedLedNode*> both = {quick.get(), slow.get()};
    // One discovery cycle in which both nodes answer (bounded).
    auto rediscover = [&] {
        for (int round = 0; round < kWaitRounds; ++round) {
            if (round % 25 == 0) server.sendDiscoveryMessage();
            SimulatedLedNode::pollAll(both, 10);
            while (server.readOneBroadcastReply()) {
            }
            int fresh = 0;
            for (int i = 0; i < server.getNumPhysicalDevices(); ++i)
                fresh += server.device(i)->last_broadcast_reply_ == server.broadcastCount();
            if (fresh == 2) return true;
        }
        return false;
    };
    ASSERT_TRUE(rediscover()) << log.text();
    const Frame frame(64, 32);
    for (int k = 0; k < 60; ++k) {
        if (k % 5 == 1) {
            // The quick node's window moves.
            TrellDeviceSetUp placed{};
            ASSERT_EQ(0, server.setDeviceOutputPosition(0, placed));
            placed.width = 16 * 256, placed.height = 4 * 256;
            placed.center_x = (8 + k % 40) * 256, placed.center_y = 16 * 256;
            server.getDeviceOutputPosition(0, placed);
            server.calcOutputWindowFromXMLDatas(0, 0);
        }
        if (k % 7 == 3) server.setNumOfOutputs(0, k % 2 ? 2 : 1);  // its buffer split in bands, and back
        if (k == 20) {
            // The quick node's connection ends and comes back after its next reply.
            server.closeConnection(0);
            ASSERT_TRUE(rediscover());
        }
        if (k == 40) {
            // A reply with another resolution: new buffers, and the connection
            // ends; the node's own reply brings it back.
            std::vector<uint8_t> reply = quick->reply();
            writeU32(&reply[160], 8);
            server.processDatagram(0, senderAt(lab.nodeAddress(0).c_str()), reply.data(), (int)reply.size());
        }
        if (k == 42) {
            ASSERT_TRUE(rediscover());
        }
        server.readDevicesMessages();
        server.updateDevices(&frame.map);
        quick->poll(2);
        if (k % 2 == 0) slow->poll(2);
        wire.poll();
    }
    // Everything still on its way arrives.
    for (int round = 0; round < 50; ++round) {
        SimulatedLedNode::pollAll(both, 2);
        wire.poll();
    }

    EXPECT_EQ("", wire.firstOrderBreak());
    EXPECT_GT(wire.pixelMessages(quick->tcpPort()), 20) << log.text();
    EXPECT_GT(wire.pixelMessages(slow->tcpPort()), 5) << log.text();
    EXPECT_GT(server.device(1)->skipped_frames_, 0) << "the slow node held frames back";
    EXPECT_GE(quick->connectionsAccepted(), 3) << "the quick node was connected again twice";
    EXPECT_EQ(0, quick->brokenStreams());
    EXPECT_EQ(0, slow->brokenStreams());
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
}

TEST_F(TrellNetEndToEnd, ABrokenMessageFromTheNodeEndsTheConnection) {
    struct Case {
        const char* name;
        uint32_t deviceId;
        const char* bytes;
        const char* logged;
    } cases[] = {
        {"shorter than its header", 82, "00000004 00000006", "sent a message 6 of length 4"},
        // 4 GB announced: nothing is allocated for it, the stream cannot be followed.
        {"oversized geometry", 83, "ffffffff 00000008 00000001",
         "!!! Error Receiving 2d geometry, wrong message length"},
        // It would sit at the head of the stream for ever, and be logged every frame.
        {"unknown message", 84, "00000010 00000063 00000000 00000000", "sent a message 99 of length 16 (unknown)"},
        {"device message longer than one may be", 85, "00000409 00000006 00000000",
         "sent a message 6 of length 1033 (longer than a device message may be)"},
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
        // Closed once, logged once: later frames have nothing more to say about it.
        for (int k = 0; k < 5; ++k) server.readDevicesMessages();
        const std::string text = log.text();
        EXPECT_EQ(text.find(c.logged), text.rfind(c.logged)) << text;
        log.clear();
    }
}
