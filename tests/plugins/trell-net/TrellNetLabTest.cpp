// The test networks themselves: a thread counts as inside a lab namespace only
// when it verifiably is, and a failed switch leaves it where nothing is reached.

#include <gtest/gtest.h>
#include <net/if.h>

#include <cstdlib>
#include <string>

#include "NamespaceCheck.h"
#include "NetworkLab.h"

TEST(TrellNetLab, OnlyANamespaceOtherThanTheMachinesOwnIsPrivate) {
    EXPECT_NE(0u, machineNetworkNamespaceInode()) << "the machine's own namespace can be told";
    EXPECT_FALSE(inPrivateNetworkNamespace("/proc/2/ns/net")) << "the kernel's threads live in the machine's own";
    EXPECT_FALSE(inPrivateNetworkNamespace("/no/such/namespace")) << "unknown is not private";
}

TEST(TrellNetLab, EnteringIsCheckedAndAFailedSwitchIsolatesTheThread) {
    std::string why;
    if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
    const ino_t original = networkNamespaceInode("/proc/thread-self/ns/net");
    NetworkLab lab;
    ASSERT_TRUE(lab.create(1, &why)) << why;
    {
        NamespaceGuard in(lab, true);
        ASSERT_TRUE(in.ok());
        EXPECT_EQ(networkNamespaceInode(("/run/netns/" + lab.serverNamespace()).c_str()),
                  networkNamespaceInode("/proc/thread-self/ns/net"));
        EXPECT_TRUE(inPrivateNetworkNamespace());
    }
    EXPECT_EQ(original, networkNamespaceInode("/proc/thread-self/ns/net")) << "back where it came from";

    // The namespace goes away under the lab: the switch fails and says so.
    ASSERT_EQ(0, std::system(("ip netns del " + lab.serverNamespace() + " >/dev/null 2>&1").c_str()));
    {
        NamespaceGuard in(lab, true);
        EXPECT_FALSE(in.ok());
        const ino_t now = networkNamespaceInode("/proc/thread-self/ns/net");
        EXPECT_NE(original, now);
        EXPECT_TRUE(inPrivateNetworkNamespace());
        // Nothing but a loopback device there.
        struct if_nameindex* devices = if_nameindex();
        ASSERT_NE(nullptr, devices);
        int count = 0;
        for (struct if_nameindex* d = devices; d->if_index != 0; ++d, ++count) EXPECT_STREQ("lo", d->if_name);
        if_freenameindex(devices);
        EXPECT_EQ(1, count);
    }
    EXPECT_EQ(original, networkNamespaceInode("/proc/thread-self/ns/net"));
}
