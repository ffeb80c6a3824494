// Lines of "TrellNet.txt" as the real plug-in writes them while it runs: a node
// that moves to another address, and a message another server sends over the
// link (its header is logged once it has been read).

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>

#include "NetworkLab.h"
#include "Patience.h"
#include "PeerServerStandIn.h"
#include "Server/TrellNetProtocol.h"
#include "SimulatedLedNode.h"
#include "TempHome.h"
#include "TrellNetPluginLoader.h"
#include "TrellNetTestHelpers.h"

using trellnet::readU32;

namespace {

using Clock = std::chrono::steady_clock;

// Far above what an idle machine needs; a loaded one only takes longer.
constexpr auto kWaitLimit = std::chrono::seconds(30);
constexpr uint32_t kNodeDevice = 5150;
constexpr uint32_t kNodeManufacturer = 34;

class TrellNetLogLines : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.create(3, &why)) << why;
        {
            LAB_ENTER(in, lab, false);
            SimulatedLedNode::Config c;
            c.deviceId = kNodeDevice;
            c.manufacturerId = kNodeManufacturer;
            c.address = lab.nodeAddress(0);
            node = std::make_unique<SimulatedLedNode>(c);
            ASSERT_TRUE(node->start(&why)) << why;
            // Later than the plug-in's boot id and no flags: the plug-in stays the one that streams.
            peer = std::make_unique<PeerServerStandIn>(PeerServerStandIn::Kind::Reader, lab.nodeAddress(2), ~0ull - 1);
            ASSERT_TRUE(peer->start(&why)) << why;
        }
        plugin = std::make_unique<TrellNetPluginLoader>(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so");
        ASSERT_NE(nullptr, plugin->table()) << plugin->error();
        LAB_ENTER(in, lab, true);
        plugin->table()->Start();
    }
    void TearDown() override {
        if (plugin && plugin->table()) {
            LAB_ENTER(in, lab, true);
            plugin->table()->Stop();
        }
        plugin.reset();
    }

    std::string log() const { return readText(logFileInHome(home.path(), "TrellNet.txt")); }

    // Frames every 25 ms, as the host sends them, until done says so (bounded).
    bool runUntil(const std::function<bool()>& done) {
        LAB_ENTER_OR_RETURN(in, lab, true, false);
        const auto until = Clock::now() + patience::scaled(kWaitLimit);
        int frame = 0;
        while (!done()) {
            if (Clock::now() > until) return false;
            if (frame++ % 8 == 0) peer->announce(NetworkLab::serverAddress());
            plugin->table()->SendBitMapToPanels(&picture.map);
            peer->poll();
            node->poll(25);
        }
        return true;
    }

    TempHome home;
    // A discovery every 300 ms.
    ScopedVariable cycle{"LUMIVANE_TRELLNET_CYCLE_MS", "300"};
    NetworkLab lab;
    std::unique_ptr<SimulatedLedNode> node;
    std::unique_ptr<PeerServerStandIn> peer;
    std::unique_ptr<TrellNetPluginLoader> plugin;
    PlainFrame picture{8, 4, 0x30};
};

}  // namespace

TEST_F(TrellNetLogLines, ANodeMovingToAnotherAddressIsLoggedWithItsNewAddressAndIds) {
    const std::string first = lab.nodeAddress(0), second = lab.nodeAddress(1);
    ASSERT_TRUE(runUntil([&] { return log().find("unknown device on address " + first) != std::string::npos; }))
        << "the node was not found:\n" << log();
    {
        LAB_ENTER(in, lab, false);
        std::string why;
        ASSERT_TRUE(node->adoptAddress(second, &why)) << why;
    }
    ASSERT_TRUE(runUntil([&] { return log().find("device changed address to") != std::string::npos; }))
        << "the move was not logged:\n" << log();
    const std::string expected = "device changed address to " + second + " - device id " + std::to_string(kNodeDevice) +
                                 " from manufacturer " + std::to_string(kNodeManufacturer) + "\n";
    EXPECT_NE(std::string::npos, log().find(expected)) << "expected \"" << expected << "\" in:\n" << log();
}

TEST_F(TrellNetLogLines, AMessageFromAnotherServerHasItsHeaderLoggedWhenAccepted) {
    // The plug-in takes connections only from servers it has heard announce themselves.
    ASSERT_TRUE(runUntil([&] { return log().find("Added new Trell-Net server") != std::string::npos; }))
        << "the other server was not taken up:\n" << log();
    int s = -1;
    {
        LAB_ENTER(in, lab, false);
        s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(s, 0);
        const sockaddr_in self = socketAddress(peer->address(), 0);
        ASSERT_EQ(0, bind(s, reinterpret_cast<const sockaddr*>(&self), sizeof self));
        const sockaddr_in server = socketAddress(NetworkLab::serverAddress(), 3100);
        ASSERT_EQ(0, connect(s, reinterpret_cast<const sockaddr*>(&server), sizeof server));
    }
    // Message 1000 (get status): the header alone.
    const uint8_t status[8] = {0, 0, 0, 8, 0, 0, 0x03, 0xE8};
    ASSERT_EQ(8, send(s, status, sizeof status, MSG_NOSIGNAL));
    bool closed = false;
    std::vector<uint8_t> answer;
    EXPECT_TRUE(runUntil([&] {
        pollfd p{s, POLLIN, 0};
        while (!closed && poll(&p, 1, 0) > 0) {
            uint8_t buffer[256];
            const ssize_t n = recv(s, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                answer.insert(answer.end(), buffer, buffer + n);
            else
                closed = true;
        }
        return closed;
    })) << "the plug-in did not end the connection:\n" << log();
    close(s);
    ASSERT_GE(answer.size(), 8u);
    EXPECT_EQ(1001u, readU32(&answer[4])) << "answered with its status";
    // The plug-in writes its log out once a discovery cycle.
    EXPECT_TRUE(runUntil([&] { return log().find("Closing Accept Connection") != std::string::npos; })) << log();
    const std::string text = log();
    const std::regex header("accepted message header 1000 from (\\d+) length 8\\n");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text, found, header)) << text;
    // The line comes after the connection's and before the body's, with the same socket.
    const std::string socket = found[1];
    const size_t accepted = text.find("accepted connection " + socket + "\n");
    const size_t body = text.find("received message boddy 1000 from " + socket + " header length 8\n");
    EXPECT_LT(accepted, (size_t)found.position(0)) << text;
    EXPECT_NE(std::string::npos, body) << text;
    EXPECT_GT(body, (size_t)found.position(0)) << text;
}
