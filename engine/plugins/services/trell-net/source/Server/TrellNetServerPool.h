#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <vector>

#include "Server/TrellNetProtocol.h"

class TrellServer;
class TrellInterServerSynchronizer;
struct TrellNotificationHeader;
typedef void (*TrellNotificationCallback)(TrellNotificationHeader* header);

constexpr int kTrellMaxServerAddresses = 5;
// More servers than this on one network are not taken in: a flood of made-up
// boot ids cannot grow the pool without end.
constexpr int kTrellMaxServers = 16;
constexpr int kServerPoolSelf = 10000;

// Another Trell-Net server, as its discovery requests and messages describe it.
struct TrellNetServer {
    sockaddr_in addresses[kTrellMaxServerAddresses];
    int address_count;
    int same_system;
    int request_count;
    int last_seen;
    int pending_messages;
    int closed;
    char server_name[33];
    uint64_t boot_id;
    uint32_t flags;
    uint32_t version;
    uint32_t link_port;
    uint16_t cycle;
    uint8_t status[48];
    uint8_t name_message[304];
    int has_name;
    char host_name[257];
};

// The other servers on the network and the decisions made on them: who assigns
// addresses, who streams, who gets the link's messages. Messages are handed to
// the link's queue; nothing here waits for another server.
class TrellServerPool {
public:
    void setOwner(TrellServer* server, TrellInterServerSynchronizer* synchronizer) {
        owner_ = server;
        synchronizer_ = synchronizer;
    }

    int addServerIfNeeded(const trellnet::DiscoveryRequest& request, const sockaddr_in& from);
    int findAndUpdateServer(const trellnet::DiscoveryRequest& request, const sockaddr_in& from);
    void addAddressToServer(int index, const sockaddr_in& from);
    void testAndSetIsRunningOnTheSameSystem(int index);
    void sendPendingMessages(int index);
    void removeClosedServers();
    bool canBeNetworkAddressServer();
    int setServerStatus(const uint8_t* message);
    int setServerName(const uint8_t* message);
    int closeServer(const uint8_t* message);
    // Whether another live server that may stream comes before this one: the
    // lowest boot id among those streams, so exactly one does.
    bool areOtherServersStreaming() const;
    // A name message queued for this server did not get through: it is due again.
    void nameNotDelivered(uint64_t bootId);
    int sendStreamingState(int state);
    int sendStreamingState(int index, int state);
    int sendDiscoveryReplies(const uint8_t* message, int length);
    // Queues the closing message for every server and gives the link a bounded
    // time to deliver them (the plug-in is stopping; no frame waits on it).
    int sendQuitMessage();
    int sendServerNameMessage(int index);
    int askServersStatus();
    int sendMapping(int index);
    void addNotification(TrellNotificationCallback callback, const TrellNotificationHeader& header);
    int getNumServers() const { return (int)servers_.size(); }
    const TrellNetServer* getServer(int index) const {
        return index >= 0 && index < getNumServers() ? &servers_[(size_t)index] : nullptr;
    }
    int findAddressFromServer(int index, const sockaddr_in& from) const;
    bool sameBootTime(int index, uint64_t bootId) const;
    // Whether a peer address belongs to a live server of the pool.
    bool isKnownAddress(uint32_t address) const;
    int findByBootId(uint64_t bootId) const;

private:
    bool alive(const TrellNetServer& s, int cycles) const;
    TrellServer* owner_ = nullptr;
    TrellInterServerSynchronizer* synchronizer_ = nullptr;
    std::vector<TrellNetServer> servers_;
    int full_reported_ = 0;
    int foreign_reported_ = 0;
};
