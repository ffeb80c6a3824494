#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NetworkLab.h"
#include "Server/TrellNetServer.h"
#include "TrellNetTestHelpers.h"

// The address of a node at `address` on the node port.
inline sockaddr_in senderAt(const char* address) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(3101);
    inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}

// A server on its own in a namespace whose one interface, 10.77.0.1/24, is a
// veth to an empty node namespace.
class LabServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.create(1, &why)) << why;
        guard = std::make_unique<NamespaceGuard>(lab, true);
        ASSERT_TRUE(guard->ok());
        server = std::make_unique<TrellServer>("");
    }
    void TearDown() override {
        server.reset();
        guard.reset();
    }
    // A datagram from a sender, handed over in an exact-size copy: the server
    // copies it into its own buffer.
    void feed(const std::vector<uint8_t>& bytes, const char* address = "10.77.0.10") {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        memcpy(exact.get(), bytes.data(), bytes.size());
        server->processDatagram(0, senderAt(address), exact.get(), (int)bytes.size());
    }
    LogCapture log;
    NetworkLab lab;
    std::unique_ptr<NamespaceGuard> guard;
    std::unique_ptr<TrellServer> server;
};
