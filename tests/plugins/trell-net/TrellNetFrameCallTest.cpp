// The per-frame call of the real plug-in while other servers on the network are
// slow or out of reach: a peer that takes connections and never answers, one on
// this machine that does the same (it is sent the discovery results of every
// cycle), and one whose address nobody holds. The node next door must go on
// receiving every frame at the frame rate. (How long the call takes is measured
// by the Trell-Net benchmark; here only a stall many frames long counts.)

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "NetworkLab.h"
#include "Patience.h"
#include "PeerServerStandIn.h"
#include "Server/TrellInterServerSynchronizer.h"
#include "SimulatedLedNode.h"
#include "TempHome.h"
#include "TrellNetPluginLoader.h"
#include "TrellNetTestHelpers.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFramePeriod = std::chrono::milliseconds(25);
constexpr auto kConnectTimeout = std::chrono::microseconds(kServerConnectTimeoutUs);

// The longest time between two frames that is not a stall: ten frame periods,
// more on a busy machine or a sanitized build, but always well short of the
// connection time-out (eighty periods) a frame call that waited would show.
Clock::duration longestAllowedGap() {
    return std::min<Clock::duration>(patience::scaled(10 * kFramePeriod), kConnectTimeout / 2);
}

// Streams 120 frames (40 a second) to a fresh node while the given stand-ins keep
// announcing themselves; the plug-in's log, and the longest time between two
// frames seen arriving at the node.
std::string streamWithPeers(NetworkLab& lab, SimulatedLedNode& node, const std::vector<PeerServerStandIn*>& peers,
                            Clock::duration* longestGap) {
    TrellNetPluginLoader plugin(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so");
    TrellNetService* t = plugin.table();
    if (!t) {
        ADD_FAILURE() << plugin.error();
        return "";
    }
    LAB_ENTER_OR_RETURN(in, lab, true, "");
    PlainFrame frame(8, 4, 0x30);
    t->Start();
    // Bounded by count and by time.
    const auto start = Clock::now();
    auto next = start;
    *longestGap = Clock::duration::zero();
    Clock::time_point lastArrival{};
    uint64_t seen = 0;
    const auto bound = patience::scaled(std::chrono::seconds(10));
    for (int k = 0; k < 120 && Clock::now() - start < bound; ++k) {
        // Straight to the server: the node counts only the plug-in's requests.
        if (k % 8 == 0)
            for (PeerServerStandIn* peer : peers) peer->announce(NetworkLab::serverAddress());
        t->SendBitMapToPanels(&frame.map);
        for (PeerServerStandIn* peer : peers) peer->poll();
        next += kFramePeriod;
        while (Clock::now() < next) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            node.poll((int)left + 1);
            if (node.pixelMessageCount() == seen) continue;
            if (seen > 0) *longestGap = std::max(*longestGap, Clock::now() - lastArrival);
            seen = node.pixelMessageCount();
            lastArrival = Clock::now();
        }
    }
    t->Stop();
    return readText(std::string(getenv("XDG_STATE_HOME")) + "/Zandrel/Lumivane/TrellNet.txt");
}

}  // namespace

TEST(TrellNetFrameCall, NodesKeepStreamingWhileOtherServersAreSlowOrUnreachable) {
    using Kind = PeerServerStandIn::Kind;
    struct Case {
        const char* name;
        std::vector<std::pair<Kind, std::string>> peers;  // "" is the server's own address
        std::vector<const char*> logged;
    } cases[] = {
        {"servers that take connections and never answer, elsewhere and on this machine",
         {{Kind::Silent, "10.77.0.11"}, {Kind::Silent, ""}},
         {"Added new Trell-Net server stand-in 10.77.0.11", "Sent message 1006 - message_server_set_server_name",
          "Sent message 1008 - message_server_update_discovery"}},
        {"a server whose address nobody holds",
         {{Kind::Unreachable, "10.77.0.99"}},
         {"Added new Trell-Net server stand-in 10.77.0.99", "connectWithTimeout to 10.77.0.99 TIMED OUT"}},
    };
    std::string why;
    if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
    // A discovery, and a round of messages to the other servers, every 300 ms.
    ScopedVariable cycle("LUMIVANE_TRELLNET_CYCLE_MS", "300");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        // Verbose: the messages sent to the other servers are logged.
        ASSERT_EQ(0, mkdir((home.path() + "/.config").c_str(), 0755));
        ASSERT_EQ(0, mkdir((home.path() + "/.config/Lumivane").c_str(), 0755));
        std::ofstream(home.path() + "/.config/Lumivane/Trell-Net.xml") << "<Preferences><Logging verbose=\"1\"/></Preferences>\n";
        NetworkLab lab;
        ASSERT_TRUE(lab.create(2, &why)) << why;
        std::unique_ptr<SimulatedLedNode> node;
        std::vector<std::unique_ptr<PeerServerStandIn>> peers;
        uint64_t bootId = ~0ull;  // later than the plug-in's, and no flags: it stays the one that streams
        for (const auto& p : c.peers) {
            LAB_ENTER(in, lab, p.second.empty());
            peers.push_back(std::make_unique<PeerServerStandIn>(
                p.first, p.second.empty() ? NetworkLab::serverAddress() : p.second, --bootId));
            ASSERT_TRUE(peers.back()->start(&why)) << why;
        }
        {
            LAB_ENTER(in, lab, false);
            SimulatedLedNode::Config config;
            config.deviceId = 5150;
            config.address = lab.nodeAddress(0);
            node = std::make_unique<SimulatedLedNode>(config);
            ASSERT_TRUE(node->start(&why)) << why;
        }
        std::vector<PeerServerStandIn*> list;
        for (auto& p : peers) list.push_back(p.get());
        Clock::duration longestGap{};
        const std::string log = streamWithPeers(lab, *node, list, &longestGap);

        for (const char* line : c.logged) EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
        for (auto& p : peers)
            EXPECT_TRUE(p->address() == "10.77.0.99" || p->connectionsTaken() > 0) << p->address() << " was never reached";
        // Every frame from the first reached the node, and none was held up for
        // anything like a connection time-out.
        const auto& got = node->pixelMessages();
        ASSERT_GT(got.size(), 40u) << log;
        for (size_t i = 1; i < got.size(); ++i) ASSERT_EQ(got[i - 1].frame + 1, got[i].frame) << "message " << i;
        EXPECT_LT(longestGap, longestAllowedGap())
            << std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count() << " ms between two frames, "
            << std::chrono::duration_cast<std::chrono::milliseconds>(longestAllowedGap()).count() << " ms allowed";
    }
}
