// The server pool and the link between servers, in private namespaces: pool
// bookkeeping, the elections for addresses and streaming, forwarded discovery
// replies checked like direct ones, and peers sending broken or hostile messages.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "NetworkLab.h"
#include "Patience.h"
#include "PeerServerStandIn.h"
#include "Server/TrellNetServer.h"
#include "SimulatedLedNode.h"
#include "TrellNetTestHelpers.h"

using namespace trellnet;

namespace {

// Tests a trell-net server inside a network lab. Peer requests are fed straight into
// processDatagram, and TCP connections from lab addresses exercise the link between servers. The
// fixture creates the lab and the server and makes every call into the server inside LAB_ENTER, so
// the server's sockets live in the lab's namespace. cycle pairs one discovery broadcast with one
// idle pass of inter-server communication, and the pool's time-outs count in these cycles.
// runUntilClosed runs the server's idle loop while it polls a client socket, so link tests see
// both the bytes answered and whether the server hung up.
sockaddr_in from(const char* address, uint16_t port = 3101) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}

std::vector<uint8_t> request(uint64_t bootId, uint32_t flags, uint32_t linkPort = 4000,
                             uint32_t version = kProtocolVersion) {
    char name[32];
    // The name is "peer " and the boot id in hex, so boot id 42 gives "peer 2a"; sixteen hex
    // digits at most keep it within the 32 bytes.
    snprintf(name, sizeof name, "peer %llx", (unsigned long long)bootId);
    return PeerServerStandIn::requestBytes(name, bootId, flags, linkPort, version);
}

std::vector<uint8_t> nodeReply(uint32_t device) {
    SimulatedLedNode::Config c;
    c.deviceId = device;
    // Only the device id is set; every other field of the simulated node keeps its default, so
    // replies from two calls differ in the device id alone.
    return SimulatedLedNode(c).reply();
}

// Message 1008 carrying the given replies with their recorded addresses.
std::vector<uint8_t> discoveryUpdate(const std::vector<std::vector<uint8_t>>& replies,
                                     const std::vector<std::pair<const char*, const char*>>& addresses) {
    // Layout: a 16-byte header, n sizes of 4 bytes, n address records of 20 bytes (the node's
    // sockaddr_in and then the interface address), then the replies back to back. For two replies
    // of 100 bytes: total 264, sizes at 16 and 20, records at 24 and 44, data from 64.
    const size_t n = replies.size();
    size_t total = 16 + 24 * n;
    for (const auto& r : replies) total += r.size();
    std::vector<uint8_t> m(total, 0);
    writeU32(&m[0], (uint32_t)total);
    writeU32(&m[4], 1008);
    writeU16(&m[8], 0xFFFF);
    // The count of replies sits at offset 10, after the total length and the message type.
    writeU16(&m[10], (uint16_t)n);
    size_t data = 16 + 24 * n;
    for (size_t k = 0; k < n; ++k) {
        writeU32(&m[16 + 4 * k], (uint32_t)replies[k].size());
        // The node's recorded address gets port 3101, the default of from().
        sockaddr_in node = from(addresses[k].first);
        // Only the 16 bytes of a sockaddr_in are copied, and the interface's in_addr fills the
        // last 4 bytes of the 20-byte record.
        memcpy(&m[16 + 4 * n + 20 * k], &node, 16);
        in_addr iface{};
        inet_pton(AF_INET, addresses[k].second, &iface);
        memcpy(&m[16 + 4 * n + 20 * k + 16], &iface, 4);
        memcpy(&m[data], replies[k].data(), replies[k].size());
        data += replies[k].size();
    }
    return m;
}

// Every wait loop below polls for 10 ms per round, so at a scale of 1 a wait ends after about four
// seconds even if nothing happens.
const int kRounds = patience::scaled(400);  // x 10 ms at most for every wait below (scaled)

class TrellNetServerLink : public ::testing::Test {
protected:
    // A test is skipped as a whole when the lab cannot be set up. The server is built inside the
    // namespace, so that its sockets bind there.
    void SetUp() override {
        std::string why;
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.create(2, &why)) << why;
        LAB_ENTER(in, lab, true);
        server = std::make_unique<TrellServer>("");
    }
    void TearDown() override {
        if (server) {
            // The server is destroyed inside the namespace as well. A skipped test never built
            // one, and the null check passes over it.
            LAB_ENTER(in, lab, true);
            server.reset();
        }
    }
    void feed(const std::vector<uint8_t>& bytes, const char* address) {
        LAB_ENTER(in, lab, true);
        // The datagram bypasses the socket and arrives on socket index 0 as if sent from the given
        // address, port 3101.
        server->processDatagram(0, from(address), bytes.data(), (int)bytes.size());
    }
    void cycle() {
        LAB_ENTER(in, lab, true);
        // One broadcast per cycle advances the broadcast count, and the pool compares that count
        // against a server's last request to drop silent servers.
        server->sendDiscoveryMessage();
        server->idleInterServerCommunications();
    }
    // A TCP connection from a node-side address to the server's link.
    int connectFrom(const char* address) {
        // It returns -1 when the namespace cannot be entered or the connection fails.
        LAB_ENTER_OR_RETURN(in, lab, false, -1);
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the kernel pick a local port. Only the source address matters, because the
        // server decides on it whether a connecting peer is a known server on its subnets.
        sockaddr_in local = from(address, 0);
        if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return -1;
        // The server's listening port is read back from its synchronizer, so the port it chose at
        // start is used.
        sockaddr_in to = from(NetworkLab::serverAddress(), (uint16_t)server->synchronizer().listenPort());
        if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(s);
            return -1;
        }
        return s;
    }
    // Polls the server until it closes the connection; the bytes it answered.
    std::vector<uint8_t> runUntilClosed(int s, bool* closed) {
        std::vector<uint8_t> answer;
        *closed = false;
        // Each round gives the server one idle pass and then waits up to 10 ms for data. A recv of
        // 0 or an error ends the loop as closed, and the rounds are bounded by kRounds.
        for (int round = 0; round < kRounds && !*closed; ++round) {
            {
                LAB_ENTER_OR_RETURN(in, lab, true, answer);
                server->idleInterServerCommunications();
            }
            pollfd p{s, POLLIN, 0};
            // A time-out or an error of poll only moves on to the next round.
            if (poll(&p, 1, 10) <= 0) continue;
            uint8_t buffer[512];
            const ssize_t n = recv(s, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                answer.insert(answer.end(), buffer, buffer + n);
            else
                *closed = true;
        }
        return answer;
    }
    void sendAll(int s, const std::vector<uint8_t>& bytes) {
        // The whole buffer must go out in one call. MSG_NOSIGNAL turns a peer that already closed
        // into an error return rather than SIGPIPE.
        ASSERT_EQ((ssize_t)bytes.size(), send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    }
    int numServers() const { return server->getServerPool().getNumServers(); }

    // The captured log lets tests look for the messages the server writes.
    LogCapture log;
    NetworkLab lab;
    std::unique_ptr<TrellServer> server;
};

}  // namespace

TEST_F(TrellNetServerLink, ListensOnItsPrivateAddressAndAnnouncesThePort) {
    EXPECT_EQ(3100, server->synchronizer().listenPort());
    // The lab's namespace has a single private address, so one listening socket is expected.
    EXPECT_EQ(1, server->synchronizer().listeningSockets()) << "only the one private address of the namespace";
    EXPECT_TRUE(log.contains("Server is listening to connection on port 3100")) << log.text();
    // A second server beside it takes the next lower port.
    LAB_ENTER(in, lab, true);
    // The second server is built in the same namespace, finds 3100 taken and steps down one port.
    TrellServer second("");
    EXPECT_EQ(3099, second.synchronizer().listenPort());
}

TEST_F(TrellNetServerLink, PoolBookkeeping) {
    // A request that carries this server's own boot id is ignored.
    feed(request(server->bootId(), 7), "10.77.0.10");
    EXPECT_EQ(0, numServers()) << "this server's own request makes no entry";
    const char* senders[] = {"10.77.0.10", "10.77.0.11", "10.77.0.12", "10.77.0.13", "10.77.0.14", "10.77.0.15"};
    // Six requests with the same boot id from six addresses make a single entry, and only five of
    // its addresses are kept.
    for (const char* a : senders) feed(request(1, 0, 0), a);
    ASSERT_EQ(1, numServers());
    EXPECT_EQ(5, server->getServerPool().getServer(0)->address_count) << "a sixth address is not recorded";
    feed(request(2, 0, 0), "192.168.7.7");
    EXPECT_EQ(1, numServers()) << "a server outside this server's subnets is not taken in";
    // Twice as many distinct boot ids as the pool holds: the pool stops at kTrellMaxServers and
    // logs that it is full.
    for (uint64_t id = 100; id < 100 + 2 * kTrellMaxServers; ++id) feed(request(id, 0, 0), "10.77.0.20");
    EXPECT_EQ(kTrellMaxServers, numServers());
    EXPECT_TRUE(log.contains("server pool full")) << log.text();
}

TEST_F(TrellNetServerLink, AMessageToAClosedServerIsAFailure) {
    feed(request(5, 0, 0), "10.77.0.10");
    ASSERT_EQ(1, numServers());
    TrellServerPool& pool = server->getServerPool();
    // The closed flag is set directly, without any socket, so the send fails before anything is
    // written.
    const_cast<TrellNetServer*>(pool.getServer(0))->closed = 1;
    EXPECT_EQ(-1, pool.sendStreamingState(0, 1)) << "nothing was sent, and the caller is told so";
    EXPECT_TRUE(log.contains("Could not send message")) << log.text();
    EXPECT_EQ(0, pool.sendQuitMessage()) << "closed servers are passed over when all are told";
}

TEST_F(TrellNetServerLink, ASilentServerIsDroppedAfterMoreThanTwoCycles) {
    // Ten cycles first, so the broadcast count is 10 when the peer's request is recorded.
    for (int c = 0; c < 10; ++c) cycle();
    ASSERT_EQ(10, server->broadcastCount());
    feed(request(5, 0, 0), "10.77.0.10");
    // Cycles 11 and 12 are at most two behind the recorded 10. Cycle 13 is three behind, and the
    // peer is removed with the "13 - 10" shown in the log.
    cycle();
    cycle();
    EXPECT_EQ(1, numServers()) << "still there in cycle 12";
    cycle();
    EXPECT_EQ(0, numServers()) << "gone in cycle 13";
    EXPECT_TRUE(log.contains("did close, removing it 13 - 10")) << log.text();
}

TEST_F(TrellNetServerLink, TheLowestBootIdAssignsAddressesAndStreams) {
    struct Case {
        const char* name;
        bool lowerBootId;
        uint32_t flags;
        uint32_t version;
        int ipServer;
        bool othersStream;
    };
    const Case cases[] = {
        {"older peer, may stream", true, 4, kProtocolVersion, 0, true},
        {"newer peer, may stream", false, 4, kProtocolVersion, 1, false},
        {"older peer, not streaming", true, 0, kProtocolVersion, 0, false},
        {"newer peer already address server", false, 1, kProtocolVersion, 0, false},
        {"newer peer of a higher version", false, 0, kProtocolVersion + 1, 0, false},
    };
    // Each case starts from a fresh server, so the outcome of one election never carries into the
    // next.
    for (const Case& c : cases) {
        {
            LAB_ENTER(in, lab, true);
            server.reset();
            server = std::make_unique<TrellServer>("");
        }
        for (int k = 0; k < 3; ++k) cycle();
        // The peer's boot id is one below or one above this server's, which decides which of the
        // two counts as older.
        const uint64_t peer = c.lowerBootId ? server->bootId() - 1 : server->bootId() + 1;
        // The case's flags and protocol version go into the peer's request, with link port 0.
        feed(request(peer, c.flags, 0, c.version), "10.77.0.10");
        // One more cycle after the request lets the server hold its elections before the results
        // are read.
        cycle();
        EXPECT_EQ(c.ipServer, server->ipServer()) << c.name;
        EXPECT_EQ(c.othersStream, server->getServerPool().areOtherServersStreaming()) << c.name;
    }
}

TEST_F(TrellNetServerLink, BootIdsKeepTheSecondsHighAndDifferInTheLowHalf) {
    LAB_ENTER(in, lab, true);
    TrellServer other("");
    const uint64_t now = (uint64_t)time(nullptr);
    // The upper 32 bits of a boot id hold the start time in seconds. The test allows up to five
    // seconds between server construction and the time read here.
    EXPECT_LE((server->bootId() >> 32), now);
    EXPECT_GE((server->bootId() >> 32) + 5, now);
    EXPECT_NE(server->bootId(), other.bootId());
}

TEST_F(TrellNetServerLink, ForwardedRepliesAreCheckedLikeDirectOnes) {
    // A server request in place of a node reply must be refused.
    const auto bad = request(9, 0);
    auto message = discoveryUpdate({nodeReply(601), nodeReply(602), bad, nodeReply(604)},
                                   {{"10.77.0.30", "10.77.0.1"},
                                    {"192.168.3.3", "192.168.3.1"},
                                    {"10.77.0.31", "10.77.0.1"},
                                    {"10.77.0.32", "172.16.0.1"}});
    {
        LAB_ENTER(in, lab, true);
        server->parseDiscoveryPostProcessFromAnotherServer(message.data(), (uint32_t)message.size());
    }
    ASSERT_EQ(2, server->getNumPhysicalDevices()) << log.text();
    EXPECT_EQ(601u, server->deviceIdOf(0));
    EXPECT_EQ(604u, server->deviceIdOf(1)) << "an unknown interface address falls back to the node's subnet";
    EXPECT_EQ(0, numServers()) << "a forwarded request never reaches the pool";
    EXPECT_TRUE(log.contains("not on a subnet of this server")) << log.text();

    // Sizes that do not add up: nothing at all is taken.
    auto broken = discoveryUpdate({nodeReply(700)}, {{"10.77.0.33", "10.77.0.1"}});
    // The first reply's size becomes 100000, far beyond the message. The whole update must be
    // refused, so the device count stays at 2.
    writeU32(&broken[16], 100000);
    LAB_ENTER(in, lab, true);
    server->parseDiscoveryPostProcessFromAnotherServer(broken.data(), (uint32_t)broken.size());
    EXPECT_EQ(2, server->getNumPhysicalDevices());
}

TEST_F(TrellNetServerLink, OnlyKnownServersOnItsSubnetsMayConnect) {
    // No request came from this address, so it is not a known server and the server refuses the
    // connection.
    int s = connectFrom("10.77.0.11");
    ASSERT_GE(s, 0);
    bool closed = false;
    // A complete eight-byte message is sent, so the refusal is not due to missing bytes.
    sendAll(s, {0, 0, 0, 8, 0, 0, 3, 0xE8});
    EXPECT_TRUE(runUntilClosed(s, &closed).empty());
    EXPECT_TRUE(closed);
    close(s);
    EXPECT_TRUE(log.contains("Refused a server connection from 10.77.0.11")) << log.text();
}

TEST_F(TrellNetServerLink, HostilePeersAreDisconnectedAndTheLinkGoesOn) {
    feed(request(42, 0, 0), "10.77.0.10");
    ASSERT_EQ(1, numServers());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The length field is 0x7FFFFFFF, which no buffer for one message may reach.
    std::vector<uint8_t> huge = {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0x03, 0xEC};
    std::vector<uint8_t> tooLarge = {0x00, 0x50, 0x00, 0x00, 0, 0, 0x03, 0xED};
    std::vector<uint8_t> mapping(48, 0);
    writeU32(&mapping[0], 48);
    writeU32(&mapping[4], 1005);
    // The count says a thousand devices, but the message of 48 bytes has room for none.
    writeU32(&mapping[8], 1000);  // a thousand devices announced, none carried
    std::vector<uint8_t> mappingOverflow(48, 0);
    writeU32(&mappingOverflow[0], 48);
    writeU32(&mappingOverflow[4], 1005);
    // A count of 0xFFFFFFFF at offset 28 makes any size derived from it overflow 32-bit
    // arithmetic.
    writeU32(&mappingOverflow[28], 0xFFFFFFFF);
    auto discovery = discoveryUpdate({nodeReply(800)}, {{"10.77.0.40", "10.77.0.1"}});
    // The first reply size becomes 0xFFFFFFF0, beyond the message and close to wrapping when added
    // to an offset.
    writeU32(&discovery[16], 0xFFFFFFF0);
    std::vector<uint8_t> wrongName(40, 0);
    writeU32(&wrongName[0], 40);
    writeU32(&wrongName[4], 1006);
    std::vector<uint8_t> lengthMismatch = {0, 0, 0, 8, 0, 0, 3, 0xE8, 1, 2, 3};
    const Case cases[] = {
        {"length below a header", {0, 0, 0, 4, 0, 0, 3, 0xE8}},
        {"huge length", huge},
        {"longer than a mapping may be", tooLarge},
        {"mapping counts beyond its length", mapping},
        {"mapping counts that overflow", mappingOverflow},
        {"forwarded reply sizes beyond the message", discovery},
        {"name message of the wrong length", wrongName},
        {"stalled after half a header", {0, 0, 0}},
    };
    // Each case uses its own connection from the known server. The server must close it without an
    // answer, and the next case must still be accepted.
    for (const Case& c : cases) {
        const int s = connectFrom("10.77.0.10");
        ASSERT_GE(s, 0) << c.name;
        sendAll(s, c.bytes);
        bool closed = false;
        const std::vector<uint8_t> answer = runUntilClosed(s, &closed);
        EXPECT_TRUE(closed) << c.name;
        EXPECT_TRUE(answer.empty()) << c.name << ": no answer to a refused message";
        close(s);
    }
    // No hostile message left a device or changed the streaming state.
    EXPECT_EQ(0, server->getNumPhysicalDevices());
    EXPECT_EQ(1, server->streamingAllowed());

    // After all that, a good request in two segments is answered once.
    const int s = connectFrom("10.77.0.10");
    ASSERT_GE(s, 0);
    std::vector<uint8_t> state(32, 0);
    writeU32(&state[0], 32);
    writeU32(&state[4], 1004);
    // Only the first 12 of the 32 bytes are sent, so the message is incomplete for the idle passes
    // below.
    sendAll(s, std::vector<uint8_t>(state.begin(), state.begin() + 12));
    bool closed = false;
    // Five idle passes with half a message waiting must not act on it.
    for (int round = 0; round < 5; ++round) {
        LAB_ENTER(in, lab, true);
        server->idleInterServerCommunications();
    }
    EXPECT_EQ(1, server->streamingAllowed()) << "nothing happens before the whole message is in";
    sendAll(s, std::vector<uint8_t>(state.begin() + 12, state.end()));
    const std::vector<uint8_t> answer = runUntilClosed(s, &closed);
    close(s);
    EXPECT_TRUE(closed);
    // The answer has 48 bytes, with type 1001 at offset 4 and this server's boot id at offset 8.
    ASSERT_EQ(48u, answer.size());
    EXPECT_EQ(1001u, readU32(&answer[4]));
    EXPECT_EQ(server->bootId(), readU64(&answer[8]));
    // The complete state message did switch streaming off.
    EXPECT_EQ(0, server->streamingAllowed());
    // Each of the eight refused cases counted as one dropped message.
    EXPECT_GE(server->synchronizer().droppedMessages(), 8);
}

TEST_F(TrellNetServerLink, AMappingFromAnotherServerReplacesPlacementsAndTemplates) {
    TrellDeviceSetUp s{};
    s.device_id = 31;
    s.manufacturer_id = 2;
    s.center_x = 0x300, s.center_y = 0x200, s.width = 0x100, s.height = 0x80;
    s.template_id = -1;
    server->addDeviceFromXML(s);
    TrellTemplateSetUp t{};
    t.template_id = 4;
    server->addTemplateFromXML(t);
    const std::vector<uint8_t> m = server->synchronizer().encodeMapping();
    // The mapping is a 48-byte header, 64 bytes per device and 72 per template: 48 + 64 + 72 = 184
    // for one device and one template.
    ASSERT_EQ(48u + 64 + 72, m.size());
    const char* why = "";
    EXPECT_TRUE(TrellInterServerSynchronizer::checkMessage(m.data(), (uint32_t)m.size(), &why)) << why;

    // The same mapping without templates leaves none.
    std::vector<uint8_t> noTemplates(m.begin(), m.begin() + 48 + 64);
    writeU32(&noTemplates[0], (uint32_t)noTemplates.size());
    writeU32(&noTemplates[12], 0);
    // The sending address must first be known as a server, or the connection would be refused.
    feed(request(77, 0, 0), "10.77.0.10");
    const int c = connectFrom("10.77.0.10");
    ASSERT_GE(c, 0);
    sendAll(c, noTemplates);
    bool closed = false;
    EXPECT_EQ(48u, runUntilClosed(c, &closed).size());
    close(c);
    EXPECT_EQ(0, server->getNumTemplates());
    TrellDeviceSetUp back{};
    // The position is read back into back, which shows the device placement in the mapping
    // replaced or kept the center 0x300.
    ASSERT_EQ(0, server->setDeviceOutputPosition(0, back));
    EXPECT_EQ(0x300, back.center_x);
}

TEST_F(TrellNetServerLink, AMappingWithSizesBeyondWhatANodeTakesIsRefusedWhole) {
    // This server's own mapping of one two-output node, on a mapping space of 300 x 200.
    TrellInterfaceSetUp node{};
    node.device_id = 51;
    node.manufacturer_id = 3;
    node.num_outputs = 2;
    node.num_formats = 1;
    node.format_ids[0] = 0x32383132;
    node.outputs[0] = {100, 1, 0x32383132, 0, 0, 0, {}};
    node.outputs[1] = {50, 1, 0x32383132, 0, 0, 0, {}};
    server->addInterfaceFromXML(node);
    std::vector<uint8_t> good = server->synchronizer().encodeMapping();
    // One window per output gives two devices. The field at offset 28 must be 1 for the single
    // interface.
    const uint32_t devices = readU32(&good[8]);
    ASSERT_EQ(2u, devices);
    ASSERT_EQ(1u, readU32(&good[28]));
    writeU32(&good[16], 300);
    writeU32(&good[20], 200);
    // Offset of the interface records: 48 + 64 per device + 72 per template, so 176 when there are
    // no templates.
    const size_t iface = 48 + 64 * devices + 72 * readU32(&good[12]);
    // Past the interface's fixed 32 bytes and the 4 x 32 bytes before the first output record,
    // that output's fields start here.
    const size_t firstOutput = iface + 32 + 4 * 32;  // width, height, ... of output 0
    const size_t placement = 48;                     // the first window's record
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"an output of 601 LEDs", firstOutput, 601},
        {"an output of 65535 LEDs", firstOutput + 40, 65535},
        {"an output of two rows", firstOutput + 4, 2},
        {"a window of 601 LEDs", placement + 44, 601},
        {"a window of two rows", placement + 48, 2},
        {"a window of a negative width", placement + 44, 0xFFFFFFFF},
        {"a segment beyond a node's windows", placement + 40, 32},
        {"an output beyond a node's outputs", placement + 36, 40},
        {"a mapping space of 0 pixels", 16, 0},
        {"a mapping space wider than a mapping file may have", 16, 20000},
    };
    feed(request(78, 0, 0), "10.77.0.10");
    // Each case changes one 32-bit field of a copy of the good mapping and sends it from the known
    // server.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        writeU32(&bad[c.offset], c.value);
        log.clear();
        const int s = connectFrom("10.77.0.10");
        ASSERT_GE(s, 0);
        sendAll(s, bad);
        bool closed = false;
        // The server still answers with its 48 bytes, but it must refuse the mapping and keep
        // nothing of it.
        EXPECT_EQ(48u, runUntilClosed(s, &closed).size()) << "answered all the same";
        close(s);
        EXPECT_TRUE(log.contains("Refused a mapping from another server")) << log.text();
        // The mapping width is still the 256 it had before any mapping came in.
        EXPECT_EQ(256, server->mappingWidth()) << "nothing of it is taken";
        uint32_t w = 0, h = 0, f = 0, mean = 0, peak = 0, state = 0;
        ASSERT_EQ(0, server->getInterfaceOutputIndexState(0, 0, w, h, f, mean, peak, state, nullptr, 0));
        // Output 0 still has its own 100 x 1 LEDs, so the refusal covered the whole mapping and
        // not only the field that was changed.
        EXPECT_EQ(100u, w);
        EXPECT_EQ(1u, h);
    }
    // The same mapping within the limits is taken.
    const int s = connectFrom("10.77.0.10");
    ASSERT_GE(s, 0);
    sendAll(s, good);
    bool closed = false;
    EXPECT_EQ(48u, runUntilClosed(s, &closed).size());
    close(s);
    EXPECT_EQ(300, server->mappingWidth()) << log.text();
    EXPECT_EQ(200, server->mappingHeight());
}

TEST_F(TrellNetServerLink, MessagesToOtherServersAreQueuedAndKeepTheirOrder) {
    std::string why;
    std::unique_ptr<PeerServerStandIn> reader, unreachable;
    {
        LAB_ENTER(in, lab, false);
        reader = std::make_unique<PeerServerStandIn>(PeerServerStandIn::Kind::Reader, "10.77.0.11", 100);
        unreachable = std::make_unique<PeerServerStandIn>(PeerServerStandIn::Kind::Unreachable, "10.77.0.99", 101);
        ASSERT_TRUE(reader->start(&why)) << why;
        ASSERT_TRUE(unreachable->start(&why)) << why;
    }
    // Known from their first requests; the name message goes with the second.
    for (int k = 0; k < 2; ++k) {
        // Two requests each: the first makes the peer known, and with the second the name message
        // is queued for it.
        feed(reader->request(), "10.77.0.11");
        feed(unreachable->request(), "10.77.0.99");
    }
    TrellServerPool& pool = server->getServerPool();
    ASSERT_EQ(2, numServers());
    // The request was handled without waiting on a connection to the unreachable peer.
    EXPECT_FALSE(log.contains("TIMED OUT")) << "the request was handled without waiting for the connection";
    {
        LAB_ENTER(in, lab, true);
        // Both sends return 0 as soon as the message is queued for the reader; the sending happens
        // later, in the idle passes.
        EXPECT_EQ(0, pool.sendStreamingState(pool.findByBootId(100), 0));
        EXPECT_EQ(0, pool.sendMapping(pool.findByBootId(100)));
    }
    EXPECT_TRUE(server->synchronizer().hasOutgoing());
    // Bounded: the unreachable server is given up after its connection time-out.
    for (int round = 0; round < kRounds && server->synchronizer().hasOutgoing(); ++round) {
        {
            LAB_ENTER(in, lab, true);
            server->idleInterServerCommunications();
        }
        reader->poll();
        usleep(10000);
    }
    reader->poll();
    EXPECT_FALSE(server->synchronizer().hasOutgoing());
    // The reader got one connection per message, in the order they were queued: the name message
    // first, then the state and the mapping.
    EXPECT_EQ((std::vector<uint32_t>{1006, 1004, 1005}), reader->messages()) << "one connection each, in order\n" << log.text();
    EXPECT_TRUE(log.contains("connectWithTimeout to 10.77.0.99 TIMED OUT")) << log.text();
    EXPECT_TRUE(log.contains("Could not send message 1006 - message_server_set_server_name, error -3")) << log.text();
    // Bit 0 of pending_messages stays set for the unreachable peer, whose name message failed, and
    // is clear for the reader.
    EXPECT_EQ(1, pool.getServer(pool.findByBootId(101))->pending_messages & 1) << "due again with its next request";
    EXPECT_EQ(0, pool.getServer(pool.findByBootId(100))->pending_messages & 1);

    // A server's queue is bounded; messages beyond it are refused.
    LAB_ENTER(in, lab, true);
    int refused = 0;
    // The count of -2 returns is the number of messages refused once the peer's queue was full,
    // and the queue never exceeds kServerMaxQueued.
    for (int k = 0; k < kServerMaxQueued + 2; ++k) refused += pool.sendStreamingState(pool.findByBootId(101), 0) == -2;
    EXPECT_GE(refused, 1);
    EXPECT_LE(server->synchronizer().queuedMessages(), kServerMaxQueued);
}
