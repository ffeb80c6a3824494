// Two plug-in instances (two harness processes) in one server namespace with a
// simulated node next door: their discovery requests, link ports, elections,
// forwarded discovery results, name and closing messages, and frame statistics.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "LogTail.h"
#include "NetworkLab.h"
#include "Server/TrellNetProtocol.h"
#include "SimulatedLedNode.h"
#include "TempHome.h"
#include "TrellNetTestHelpers.h"

extern char** environ;

using namespace trellnet;

namespace {

// One harness process inside the server namespace, with its own state folder.
class Harness {
public:
    Harness(const std::string& ns, const std::string& folder, const std::string& config, int runMs)
        : folder_(folder) {
        mkdir(folder.c_str(), 0755);
        const std::string plugin = std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so";
        std::vector<std::string> args = {"ip",
                                         "netns",
                                         "exec",
                                         ns,
                                         "env",
                                         "XDG_STATE_HOME=" + folder,
                                         "XDG_CONFIG_HOME=" + config,
                                         "LUMIVANE_TRELLNET_CYCLE_MS=200",
                                         LUMIVANE_TRELLNET_HARNESS,
                                         plugin,
                                         std::to_string(runMs)};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, (folder + "/states.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawnp(&pid_, "ip", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Harness() {
        if (pid_ > 0 && !finished_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    void terminate() {
        if (pid_ > 0 && !finished_) kill(pid_, SIGTERM);
    }
    // True once the process has ended with status 0.
    bool poll() {
        if (finished_ || pid_ <= 0) return finished_;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            finished_ = true;
            ok_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        return finished_;
    }
    bool ok() const { return ok_; }
    std::string log() const { return readText(logFile()); }
    // For a failure message: the last lines of the log.
    std::string logEnd() const { return "last lines of the log:\n" + logTail(logFile()); }
    std::string states() const { return readText(folder_ + "/states.txt"); }

private:
    std::string logFile() const { return folder_ + "/Zandrel/Lumivane/TrellNet.txt"; }
    std::string folder_;
    pid_t pid_ = -1;
    bool finished_ = false;
    bool ok_ = false;
};

struct SeenRequest {
    int64_t ms;
    uint32_t flags;
    uint32_t port;
};

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The state of the last complete "state" line.
int latestState(const std::string& states) {
    std::istringstream in(states);
    std::string word;
    long at;
    int state, outputs, found = -1;
    while (in >> word) {
        if (word != "state") continue;
        if (!(in >> at >> state >> outputs)) break;
        found = state;
    }
    return found;
}

}  // namespace

TEST(TrellNetTwoServers, ShareOneNetworkWithOneAddressServerAndOneStreamer) {
    std::string why;
    if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
    TempHome home;
    NetworkLab lab;
    ASSERT_TRUE(lab.create(1, &why)) << why;
    const std::string config = home.path() + "/config";
    mkdir(config.c_str(), 0755);
    mkdir((config + "/Lumivane").c_str(), 0755);
    std::ofstream(config + "/Lumivane/Trell-Net.xml") << "<Preferences><Logging verbose=\"1\"/></Preferences>\n";

    std::unique_ptr<SimulatedLedNode> node;
    {
        LAB_ENTER(in, lab, false);
        SimulatedLedNode::Config c;
        c.deviceId = 9100;
        c.address = lab.nodeAddress(0);
        node = std::make_unique<SimulatedLedNode>(c);
        ASSERT_TRUE(node->start(&why)) << why;
    }
    // Listens to the servers' requests beside them.
    int sniffer = -1;
    {
        LAB_ENTER(in, lab, true);
        sniffer = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        const int one = 1;
        setsockopt(sniffer, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(kNodePort);
        ASSERT_EQ(0, bind(sniffer, reinterpret_cast<sockaddr*>(&any), sizeof any));
    }

    const auto t0 = std::chrono::steady_clock::now();
    auto elapsedMs = [&] {
        return (int64_t)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    };
    std::map<uint64_t, std::vector<SeenRequest>> requests;
    auto sniff = [&] {
        node->poll(10);
        uint8_t buffer[2048];
        for (int k = 0; k < 50; ++k) {
            const ssize_t n = recv(sniffer, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            DiscoveryRequest r;
            if (decodeDiscoveryRequest(buffer, (size_t)n, r)) requests[r.bootId].push_back({elapsedMs(), r.flags, r.serverPort});
        }
    };
    // Every wait is on what the servers did, bounded by a limit far above what
    // an idle machine needs, so that a loaded machine only makes it slower.
    auto waitUntil = [&](int64_t limitMs, const std::function<bool()>& done) {
        const int64_t until = elapsedMs() + limitMs;
        while (!done() && elapsedMs() < until) sniff();
        return done();
    };

    // A starts alone and streams; B joins; the run ends by SIGTERM, A first, so
    // that B outlives it and sees it close. Both would end by themselves after 60 s.
    Harness a(lab.serverNamespace(), home.path() + "/a", config, 60000);
    ASSERT_TRUE(a.started());
    ASSERT_TRUE(waitUntil(30000, [&] { return latestState(a.states()) == 1 && !requests.empty(); }))
        << "A announces itself and streams alone\n"
        << a.states();
    Harness b(lab.serverNamespace(), home.path() + "/b", config, 60000);
    ASSERT_TRUE(b.started());

    // Settled: both have run several discovery cycles since B's first request,
    // and A has written its frame statistics (every 100 frames).
    const int kCycles = 8;
    auto cyclesSinceBJoined = [&](bool ofB) {
        if (requests.size() < 2) return 0;
        int64_t firstOfB = -1;
        uint64_t bootOfB = 0;
        for (const auto& r : requests)
            if (firstOfB < 0 || r.second.front().ms > firstOfB) firstOfB = r.second.front().ms, bootOfB = r.first;
        int n = 0;
        for (const auto& r : requests)
            if ((r.first == bootOfB) == ofB)
                for (const SeenRequest& s : r.second) n += s.ms >= firstOfB ? 1 : 0;
        return n;
    };
    const bool settled = waitUntil(60000, [&] {
        return cyclesSinceBJoined(true) >= kCycles && cyclesSinceBJoined(false) >= kCycles &&
               a.log().find("Trell-Net exec time") != std::string::npos;
    });
    ASSERT_TRUE(settled) << "both servers ran " << kCycles << " cycles together (" << cyclesSinceBJoined(true) << ", "
                         << cyclesSinceBJoined(false) << ")\n"
                         << a.states() << "\n"
                         << b.states();
    ASSERT_EQ(2u, requests.size()) << "two servers announced themselves";

    // While both run: exactly one is the address server and exactly one streams.
    int addressServers = 0;
    for (const auto& r : requests) addressServers += (r.second.back().flags & 1) ? 1 : 0;
    EXPECT_EQ(1, addressServers);
    const int streaming = latestState(a.states()) + latestState(b.states());
    EXPECT_EQ(1, streaming) << a.states() << "\n" << b.states();
    EXPECT_TRUE(waitUntil(30000, [&] { return node->pixelMessageCount() > 0; })) << "the node got frames";

    // A closes; B hears it.
    a.terminate();
    EXPECT_TRUE(waitUntil(30000, [&] { return a.poll(); })) << "A ended after SIGTERM";
    EXPECT_TRUE(waitUntil(30000, [&] {
        return b.log().find("Received message 1007 - message_server_is_closing") != std::string::npos;
    })) << b.logEnd();
    b.terminate();
    EXPECT_TRUE(waitUntil(30000, [&] { return b.poll(); })) << "B ended after SIGTERM";
    close(sniffer);
    ASSERT_TRUE(a.ok() && b.ok()) << "the harnesses ended cleanly";
    const std::string logA = a.log(), logB = b.log();

    // Link ports: the first listens on 3100, the second on the next lower port.
    EXPECT_NE(std::string::npos, logA.find("Server is listening to connection on port 3100")) << a.logEnd();
    EXPECT_NE(std::string::npos, logB.find("Server is listening to connection on port 3099")) << b.logEnd();
    std::set<uint32_t> ports;
    for (const auto& r : requests) ports.insert(r.second.back().port);
    EXPECT_EQ((std::set<uint32_t>{3099, 3100}), ports) << "each announces its own link port";

    // Discovery results go to the other server at most once a cycle.
    const std::string both = logA + logB;
    EXPECT_GT(countOf(both, "Updating Discovery for other servers"), 0) << a.logEnd() << "\n" << b.logEnd();
    EXPECT_GT(countOf(both, "parseDiscoveryPostProcessFromAnotherServer, receiving 1 messages"), 0);
    for (const std::string* log : {&logA, &logB}) {
        std::regex line("Broadcast Cycle (\\d+) - Updating Discovery");
        std::set<std::string> cycles;
        int lines = 0;
        for (std::sregex_iterator i(log->begin(), log->end(), line), end; i != end; ++i, ++lines)
            cycles.insert((*i)[1]);
        EXPECT_EQ((int)cycles.size(), lines) << "one forward per cycle";
    }

    // Names exchanged both ways; A's closing reached B.
    EXPECT_GT(countOf(logA, "Received message 1006 - message_server_set_server_name"), 0) << a.logEnd();
    EXPECT_GT(countOf(logB, "Received message 1006 - message_server_set_server_name"), 0) << b.logEnd();
    EXPECT_GT(countOf(logA, "Sent message 1007 - message_server_is_closing"), 0) << a.logEnd();
    EXPECT_GT(countOf(logB, "Received message 1007 - message_server_is_closing"), 0) << b.logEnd();

    // Frame statistics every 100 frames in the plug-in log.
    const std::regex stats(
        "Trell-Net exec time = \\d{6}\\.\\d microsec variance = \\d{4,}\\.\\d Inter frame time = \\d{6}\\.\\d microsec "
        "variance = \\d{5,}\\.\\d Biggest inter time = \\d{4} millisec (\\*+ Too long delay between 2 frames)?\\n");
    EXPECT_TRUE(std::regex_search(logA, stats)) << a.logEnd();
}
