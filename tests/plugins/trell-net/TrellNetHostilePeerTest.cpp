// What another machine on the LED network can make the server do: floods of
// junk datagrams (the log stays small), nodes announcing more LEDs than the
// server will buffer, replies claiming an older firmware, and where the
// firmware package comes from (only from the installation, never built in).

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LabServerTest.h"
#include "Server/TrellNetFirmware.h"
#include "SimulatedLedNode.h"
#include "TempHome.h"
#include "TextCount.h"
#include "TrellNetPluginLoader.h"

using namespace trellnet;

namespace {

std::vector<uint8_t> nodeReply(uint32_t device, uint32_t width, uint32_t height, std::vector<uint8_t> records = {}) {
    SimulatedLedNode::Config c;
    c.deviceId = device;
    c.width = width;
    c.height = height;
    c.records = std::move(records);
    return SimulatedLedNode(c).reply();
}

// A folder of its own under /tmp, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/trellnet-install-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() {
        if (!path_.empty()) system(("rm -rf '" + path_ + "'").c_str());
    }
    const std::string& path() const { return path_; }
    void write(const std::string& name, size_t length) const {
        std::ofstream out(path_ + "/" + name, std::ios::binary);
        for (size_t k = 0; k < length; ++k) out.put((char)(k * 7));
    }

private:
    std::string path_;
};

using TrellNetHostilePeer = LabServerTest;

}  // namespace

TEST_F(TrellNetHostilePeer, AFloodOfJunkDatagramsKeepsTheLogSmall) {
    // Exactly one line a kind for the whole flood, however long it takes here.
    server->logLimiter().setPeriod(3600ll * 1000000);
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to = senderAt(NetworkLab::serverAddress());
    std::vector<uint8_t> badReply = nodeReply(900, 4, 2);
    writeU32(&badReply[0], 400);  // the reply claims more bytes than it has
    const std::vector<std::vector<uint8_t>> junk = {{0, 0, 0, 5, 0}, badReply, {0, 0, 0, 68, 0, 0, 0, 1, 0, 0}};
    int sent = 0;
    // Bounded: 60 rounds of 30 datagrams, each round read before the next.
    for (int round = 0; round < 60; ++round) {
        for (int k = 0; k < 30; ++k, ++sent) {
            const std::vector<uint8_t>& d = junk[(size_t)sent % junk.size()];
            sendto(s, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
        for (int k = 0; k < 200 && server->readOneBroadcastReply(); ++k) {
        }
    }
    close(s);
    EXPECT_EQ(0, server->getNumPhysicalDevices());
    EXPECT_GT(server->logLimiter().leftOutTotal(), (uint64_t)sent / 2) << "the flood did arrive";
    const std::string text = log.text();
    EXPECT_EQ(1u, occurrences(text, "shorter than a message header")) << text;
    EXPECT_EQ(1u, occurrences(text, "Dropped a discovery reply")) << text;
    EXPECT_EQ(1u, occurrences(text, "Dropped a discovery request")) << text;
    EXPECT_LT(text.size(), 1000u) << text.substr(0, 2000);
}

TEST_F(TrellNetHostilePeer, RepliesThatKeepChangingANodeAreLoggedOncePerPeriod) {
    server->logLimiter().setPeriod(3600ll * 1000000);
    server->sendDiscoveryMessage();
    // Well-formed replies for one node, its format and address changing every time.
    for (int k = 0; k < 200; ++k)
        feed(k % 2 ? nodeReply(930, 16, 8) : nodeReply(930, 8, 16), k % 2 ? "10.77.0.30" : "10.77.0.31");
    EXPECT_EQ(1, server->getNumPhysicalDevices());
    const std::string text = log.text();
    EXPECT_EQ(1u, occurrences(text, "has changed pixel format or resolution")) << text;
    EXPECT_EQ(1u, occurrences(text, "device changed address to")) << text;
    EXPECT_LT(text.size(), 2000u) << text.substr(0, 3000);
}

TEST_F(TrellNetHostilePeer, NodesAnnouncingMoreLedsThanTheBudgetAreNotTaken) {
    server->sendDiscoveryMessage();
    // Each the largest grid a reply may carry: two of them fill the budget.
    for (uint32_t k = 0; k < 4; ++k) feed(nodeReply(910 + k, 2048, 2048), ("10.77.0." + std::to_string(10 + k)).c_str());
    ASSERT_EQ(4, server->getNumPhysicalDevices());
    EXPECT_EQ(2048u * 2048u, server->nodePixelDemand(0));
    EXPECT_GE(kTrellDefaultPixelBudget, 2u * 2048u * 2048u) << "the largest plain nodes fit";
    for (int frame = 0; frame < 5; ++frame) server->updateDevices(nullptr);
    uint64_t taken = 0;
    for (int k = 0; k < 4; ++k) {
        const TrellDevice* d = server->device(k);
        if (!d->over_budget_) taken += server->nodePixelDemand(k);
        else {
            EXPECT_EQ(0, d->socket_);
            EXPECT_EQ(0, d->connecting_socket_) << "no connection is even tried";
            EXPECT_EQ(nullptr, d->pixel_buffers_[0]);
        }
    }
    EXPECT_LE(taken, server->pixelBudget());
    EXPECT_EQ(1, server->device(2)->over_budget_);
    EXPECT_EQ(1, server->device(3)->over_budget_);
    // One line, for the first node past the budget; the others wait behind it.
    EXPECT_EQ(1u, occurrences(log.text(), "more than is left of the budget")) << log.text();

    // A multi-output node asks for what its outputs drive.
    std::vector<uint8_t> records = SimulatedLedNode::outputsRecord(3, 1, 0, 24, 1);
    const std::vector<uint8_t> formats = SimulatedLedNode::formatsRecord(1, {"2812"});
    records.insert(records.end(), formats.begin(), formats.end());
    feed(nodeReply(920, 4, 1, records), "10.77.0.20");
    ASSERT_EQ(5, server->getNumPhysicalDevices());
    EXPECT_EQ(3u * 32u, server->nodePixelDemand(4));
}

TEST_F(TrellNetHostilePeer, AReplyClaimingAnOlderFirmwareIsNotBelieved) {
    auto force = [](uint8_t revision) {
        std::vector<uint8_t> records = SimulatedLedNode::outputsRecord(2, 1, 0, revision, 1);
        const std::vector<uint8_t> formats = SimulatedLedNode::formatsRecord(1, {"2812"});
        records.insert(records.end(), formats.begin(), formats.end());
        return nodeReply(930, 4, 1, records);
    };
    server->sendDiscoveryMessage();
    feed(force(30));
    ASSERT_EQ(1, server->getNumPhysicalDevices());
    EXPECT_EQ(0x01001Eu, server->device(0)->firmware_reported_version_);
    // Forwarded or spoofed, a reply for the same node claiming 1.0.20.
    feed(force(20));
    EXPECT_EQ(20, server->device(0)->outputs_info_.revision) << "the record itself is taken";
    EXPECT_EQ(0x01001Eu, server->device(0)->firmware_reported_version_) << "the node runs 1.0.30 at least";
}

TEST(TrellNetFirmwarePackage, TheVersionComesFromTheFileName) {
    struct Case {
        const char* name;
        bool taken;
        int major, minor, revision;
    } cases[] = {
        {"TrellForceFirmware-1.0.24.zip", true, 1, 0, 24},
        {"TrellForceFirmware-2.10.255.zip", true, 2, 10, 255},
        {"TrellForceFirmware-1.0.256.zip", false, 0, 0, 0},
        {"TrellForceFirmware-1.0.zip", false, 0, 0, 0},
        {"TrellForceFirmware-1.0.24.zip.bak", false, 0, 0, 0},
        {"TrellForceFirmware-1.0.24a.zip", false, 0, 0, 0},
        {"TrellForceFirmware-.zip", false, 0, 0, 0},
        {"trellforcefirmware-1.0.24.zip", false, 0, 0, 0},
        {"TrellForceFirmware-1.0.-1.zip", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        uint8_t major = 0, minor = 0, revision = 0;
        EXPECT_EQ(c.taken, TrellForceFirmwareNameVersion(c.name, major, minor, revision)) << c.name;
        if (!c.taken) continue;
        EXPECT_EQ(c.major, major) << c.name;
        EXPECT_EQ(c.minor, minor) << c.name;
        EXPECT_EQ(c.revision, revision) << c.name;
    }
}

TEST(TrellNetFirmwarePackage, TheHighestInstalledVersionIsLoadedAndNothingElse) {
    LogCapture log;
    TrellForceFirmwarePackage package;
    EXPECT_FALSE(TrellForceFirmwareLoad("/nonexistent/folder", package));
    EXPECT_TRUE(package.empty());

    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    folder.write("README.txt", 10);
    folder.write("firmware.zip", 100);
    EXPECT_FALSE(TrellForceFirmwareLoad(folder.path().c_str(), package)) << "no package installed";
    EXPECT_TRUE(package.empty());

    folder.write("TrellForceFirmware-1.0.24.zip", 3000);
    folder.write("TrellForceFirmware-1.0.9.zip", 2000);
    folder.write("TrellForceFirmware-1.1.2.zip", 2500);
    ASSERT_TRUE(TrellForceFirmwareLoad(folder.path().c_str(), package)) << log.text();
    EXPECT_EQ(2500u, package.bytes.size());
    EXPECT_EQ(0x010102u, package.version());
    EXPECT_EQ(1, package.interface_type);
    EXPECT_EQ((uint8_t)(7 * 1000), package.bytes[1000]);
    EXPECT_TRUE(log.contains("TrellForce firmware package 1.1.2 (2500 bytes)")) << log.text();

    // An empty file of the highest version: nothing is offered rather than a wrong package.
    folder.write("TrellForceFirmware-9.0.0.zip", 0);
    EXPECT_FALSE(TrellForceFirmwareLoad(folder.path().c_str(), package));
    EXPECT_TRUE(package.empty());
    EXPECT_TRUE(log.contains("cannot be read")) << log.text();
}

TEST(TrellNetFirmwarePackage, ResourcesAreFoundBesideThePlugInsFolder) {
    TempFolder install;
    ASSERT_FALSE(install.path().empty());
    const std::string plugins = install.path() + "/lib/lumivane/plugins";
    ASSERT_EQ(0, system(("mkdir -p '" + plugins + "' '" + install.path() + "/share/lumivane'").c_str()));
    char resolved[PATH_MAX];
    ASSERT_NE(nullptr, realpath((install.path() + "/share/lumivane").c_str(), resolved));
    EXPECT_EQ(std::string(resolved), TrellNetResourceFolder((plugins + "/Trell-Net.so").c_str()));
    EXPECT_EQ("", TrellNetResourceFolder("/nonexistent/lib/lumivane/plugins/Trell-Net.so"));
    EXPECT_EQ("", TrellNetResourceFolder(""));
}

// The build tree has the installation's layout, and no package is installed in it.
TEST(TrellNetFirmwarePackage, TheBuildShipsNoPackage) {
    const std::string share = TrellNetResourceFolder((std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so").c_str());
    ASSERT_FALSE(share.empty());
    TrellForceFirmwarePackage package;
    EXPECT_FALSE(TrellForceFirmwareLoad(share.c_str(), package));
}

// The real plug-in, installed in a folder of its own with a package beside its
// resources, offers that package.
TEST(TrellNetFirmwarePackage, ThePlugInTakesThePackageOfItsInstallation) {
    std::string why;
    if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
    TempFolder install;
    ASSERT_FALSE(install.path().empty());
    const std::string plugins = install.path() + "/lib/lumivane/plugins";
    const std::string share = install.path() + "/share/lumivane";
    ASSERT_EQ(0, system(("mkdir -p '" + plugins + "' '" + share + "' && cp '" + LUMIVANE_TEST_PLUGIN_DIR +
                         "Trell-Net.so' '" + plugins + "/'")
                            .c_str()));
    {
        std::ofstream out(share + "/TrellForceFirmware-1.2.3.zip", std::ios::binary);
        for (int k = 0; k < 5000; ++k) out.put((char)k);
    }
    TempHome home;
    NetworkLab lab;
    ASSERT_TRUE(lab.createIsolated(&why)) << why;
    // The plug-in keeps what it made at start for the life of the process (the
    // program never unloads it): this copy stays mapped too.
    ASSERT_NE(nullptr, dlopen((plugins + "/Trell-Net.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) << dlerror();
    {
        TrellNetPluginLoader plugin(plugins + "/Trell-Net.so");
        ASSERT_NE(nullptr, plugin.table()) << plugin.error();
        LAB_ENTER(in, lab, true);
        plugin.table()->Start();
        plugin.table()->Stop();
    }
    const std::string text = readText(logFileInHome(home.path(), "TrellNet.txt"));
    EXPECT_NE(std::string::npos, text.find("TrellForce firmware package 1.2.3 (5000 bytes) from ")) << text;
    EXPECT_NE(std::string::npos, text.find("/share/lumivane/TrellForceFirmware-1.2.3.zip")) << text;
}
