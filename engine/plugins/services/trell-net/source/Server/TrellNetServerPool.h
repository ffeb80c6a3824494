#pragma once

#include <cstdint>

#include "Server/TrellNetProtocol.h"

// The other Trell-Net servers seen on the network. This server knows none yet:
// it streams and nobody else does.
class TrellServerPool {
public:
    // A discovery request seen on the network (possibly this server's own).
    void addServerIfNeeded(const trellnet::DiscoveryRequest& request, uint64_t ownBootId) {}
    int areOtherServersStreaming() const { return 0; }
    // Alone on the network, this server gives the nodes their addresses.
    int canBeNetworkAddressServer() const { return 1; }
    int numberOfOtherServers() const { return 0; }
    void sendQuitMessage() {}
};
