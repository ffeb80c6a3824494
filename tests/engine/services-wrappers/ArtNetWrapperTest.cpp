/*
 * Tests the ArtNet service wrapper against a hand-filled table whose address entry records its
 * arguments, and then against the real artnet plug-in. The plug-in is loaded through a sandbox,
 * and its log lines are captured by a callback. The wrapper is expected to pass port 1 with the
 * subnet and universe it is given, and to log one error when the table or its entry is missing.
 * The plug-in is expected to keep only addresses inside its range.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ArtNetServices.h"
#include "WrapperTestSupport.h"
#include "core/HostFunctions.h"
#include "services.h"
#include "services/ArtNetServiceImpl.h"

namespace {

// Cleared by the fixture before each test, since it outlives them.
std::vector<std::tuple<int, int, int>> gAddresses;

// Records port, subnet and universe in the order the wrapper passes them, and reports success.
int recordAddress(int port, int subnet, int universe) {
    gAddresses.emplace_back(port, subnet, universe);
    return 0;
}

class ArtNetWrapperTest : public LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        gAddresses.clear();
    }
};

TEST_F(ArtNetWrapperTest, PassesPortOneSubnetAndUniverse) {
    ArtNetService table{};
    table.SetArtNetAddress = &recordAddress;
    ArtNetServiceImpl wrapper(&table);
    wrapper.setArtNetAddres(3, 7);
    wrapper.setArtNetAddres(0, 15);
    EXPECT_EQ(gAddresses, (std::vector<std::tuple<int, int, int>>{{1, 3, 7}, {1, 0, 15}}));
}

TEST_F(ArtNetWrapperTest, MissingTableOrEntryDoesNothingAndLogsOnce) {
    struct Case {
        const char* name;
        bool nullTable;
    };
    // A fresh logger per case, so each case counts only its own errors: two calls must log just
    // one.
    for (const Case& c : {Case{"null table", true}, Case{"null entry", false}}) {
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        ArtNetService empty{};
        ArtNetServiceImpl wrapper(c.nullTable ? nullptr : &empty);
        wrapper.setArtNetAddres(1, 2);
        wrapper.setArtNetAddres(3, 4);
        EXPECT_EQ(logger->userErrors().size(), 1u) << c.name;
    }
    EXPECT_TRUE(gAddresses.empty());
}

// ---- The artnet plug-in, loaded the way the program loads it ----

class ArtNetPluginTest : public LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        PluginLines::lines().clear();
        SetApplicationLogCallback(&PluginLines::callback);
        // The log callback is set before the skip, so TearDown clears it either way.
        if (!plugins.missing.empty()) GTEST_SKIP() << "not built: " << plugins.missing;
        table = static_cast<ArtNetService*>(plugins.service(kServiceArtNet));
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override {
        SetApplicationLogCallback(nullptr);
        LoggedTest::TearDown();
    }
    // Reads back the address kept for the host port; the call itself must succeed.
    std::pair<int, int> address() {
        int subnet = -1, universe = -1;
        EXPECT_EQ(table->GetArtNetAddress(kArtNetHostPort, &subnet, &universe), 0);
        return {subnet, universe};
    }

    PluginSandbox plugins{{"artnet.so"}};
    ArtNetService* table = nullptr;
};

TEST_F(ArtNetPluginTest, AnswersArtnWithAFilledTable) {
    EXPECT_EQ(table->head.version, kServiceTableVersion);
    EXPECT_NE(table->head.communicator, nullptr);
    EXPECT_NE(table->SetArtNetAddress, nullptr);
    EXPECT_EQ(address(), std::make_pair(0, 0));
}

TEST_F(ArtNetPluginTest, KeepsAndLogsTheAddressTheWrapperGives) {
    ArtNetServiceImpl wrapper(table);
    wrapper.setArtNetAddres(3, 7);
    EXPECT_EQ(address(), std::make_pair(3, 7));
    EXPECT_EQ(PluginLines::lines(), std::vector<std::string>{"ArtNet: port 1 subnet 3 universe 7\n"});
}

TEST_F(ArtNetPluginTest, RefusesAddressesArtNetCannotCarry) {
    ArtNetServiceImpl wrapper(table);
    wrapper.setArtNetAddres(2, 5);
    struct Case {
        int port, subnet, universe;
    };
    // A subnet or universe outside 0 to 15, or a port other than 1, must be refused with -1. The
    // earlier 2/5 address must stay, and exactly one line starting with the refusal text must be
    // logged.
    for (const Case& c : {Case{1, 16, 0}, Case{1, 0, 16}, Case{1, -1, 3}, Case{1, 3, -2}, Case{2, 1, 1}}) {
        PluginLines::lines().clear();
        EXPECT_EQ(table->SetArtNetAddress(c.port, c.subnet, c.universe), -1)
            << c.port << " " << c.subnet << " " << c.universe;
        EXPECT_EQ(address(), std::make_pair(2, 5)) << c.port << " " << c.subnet << " " << c.universe;
        ASSERT_EQ(PluginLines::lines().size(), 1u);
        // rfind from position 0 can only match at the start, so this checks a prefix.
        EXPECT_EQ(PluginLines::lines()[0].rfind("ArtNet: refused", 0), 0u) << PluginLines::lines()[0];
    }
    // Reading fails for port 2 and for a null subnet pointer.
    int subnet = 0, universe = 0;
    EXPECT_EQ(table->GetArtNetAddress(2, &subnet, &universe), -1);
    EXPECT_EQ(table->GetArtNetAddress(1, nullptr, &universe), -1);
}

}  // namespace
