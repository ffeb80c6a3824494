// The network interfaces the server uses and their UDP sockets.

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Server/TrellNetProtocol.h"
#include "Server/TrellNetServer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

namespace {

// The address must already be in network order, while the port is given in host order and
// converted here.
sockaddr_in makeAddress(uint32_t networkOrder, uint16_t port) {
    sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = networkOrder;
    return a;
}

}  // namespace

// The order matters. Interfaces are collected first, then the shared listening socket is bound to
// every address on kNodePort, then one socket per interface is opened. sockets_ready_ becomes 1
// only if every step succeeds, and it is enough for one interface socket to open.
int TrellServer::initSocket() {
    sockets_ready_ = 0;
    if (detectNetworkInterfaces() < 0) {
        // The cause has just been logged; errno may be stale by now.
        TrellNetLog("Error detecting interfaces...\n");
        return -1;
    }
    listen_socket_ = socket(AF_INET, SOCK_DGRAM, 0);
    if (listen_socket_ < 0) {
        TrellNetError("socket");
        return -1;
    }
    if (SetupBroadcastSocket(listen_socket_) < 0) {
        TrellNetError("setupBroadcastSocket");
        return -1;
    }
    sockaddr_in any = makeAddress(htonl(INADDR_ANY), kNodePort);
    if (bind(listen_socket_, reinterpret_cast<sockaddr*>(&any), sizeof any) < 0) {
        TrellNetError("bind");
        return -1;
    }
    if (openInterfacesSockets() < 0) {
        TrellNetError("openInterfacesSockets error");
        return -1;
    }
    sockets_ready_ = 1;
    return 0;
}

int TrellServer::detectNetworkInterfaces() {
    memset(host_name_, 0, sizeof host_name_);
    // Clearing the buffer and passing one byte less keeps host_name_ terminated even when the name
    // is truncated. A failure here is logged but does not stop detection.
    if (gethostname(host_name_, sizeof host_name_ - 1) != 0) TrellNetError("gethostname");
    if (setBroadcastAddressFromBSD(kNodePort) < 0) {
        TrellNetError("set broadcast address error");
        return -1;
    }
    if (num_interfaces_ == 0) {
        // Not a system error: whatever errno holds now belongs to an earlier call.
        TrellNetLog("set broadcast address error : no private network interface\n");
        return -1;
    }
    return 0;
}

// Only IPv4 addresses that iptype classes as private (2) are added. Addresses already listed are
// skipped, and collection stops once kTrellMaxInterfaces entries exist. Entries are appended after
// any present, since num_interfaces_ is not reset. Each interface keeps its address with `port`,
// which its own socket is later bound to.
int TrellServer::setBroadcastAddressFromBSD(int port) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return -1;
    char text[INET_ADDRSTRLEN], text2[INET_ADDRSTRLEN];
    for (ifaddrs* e = list; e && num_interfaces_ < kTrellMaxInterfaces; e = e->ifa_next) {
        if (!e->ifa_addr || e->ifa_addr->sa_family != AF_INET) continue;
        const uint32_t address = reinterpret_cast<const sockaddr_in*>(e->ifa_addr)->sin_addr.s_addr;
        if (verbose_) TrellNetLog("Testing interface with IP %s\n", addressText(address, text, sizeof text));
        if (findInterface(address) >= 0 || iptype(ntohl(address)) != 2) continue;
        TrellInterface& i = interfaces_[num_interfaces_];
        i.selected = 0;
        i.socket = -1;
        i.replies = 0;
        i.address = makeAddress(address, (uint16_t)port);
        i.mask = GetSubnetMask(address);
        i.broadcast = makeAddress(GetBroadcastAddress(address), (uint16_t)port);
        TrellNetLog("BSD Adding broadcast address %s ", addressText(address, text, sizeof text));
        TrellNetLog("with this mask %s\n", addressText(i.broadcast.sin_addr.s_addr, text2, sizeof text2));
        ++num_interfaces_;
    }
    freeifaddrs(list);
    return 0;
}

uint32_t TrellServer::GetPlatformSubnetMask(uint32_t address) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        TrellNetLog("getifaddrs() failed with errno =  %i %s\n", errno, strerror(errno));
        return 0;
    }
    uint32_t mask = 0;
    char text[INET_ADDRSTRLEN];
    for (ifaddrs* e = list; e; e = e->ifa_next) {
        if (!e->ifa_addr || e->ifa_addr->sa_family != AF_INET) continue;
        // The first entry carrying the address decides the result, so it is 0 when that entry has
        // no IPv4 netmask.
        if (reinterpret_cast<const sockaddr_in*>(e->ifa_addr)->sin_addr.s_addr != address) continue;
        if (e->ifa_netmask && e->ifa_netmask->sa_family == AF_INET) {
            mask = reinterpret_cast<const sockaddr_in*>(e->ifa_netmask)->sin_addr.s_addr;
            TrellNetLog("found mask : %s\n", addressText(mask, text, sizeof text));
            TrellNetLog("for addr : %s\n", addressText(address, text, sizeof text));
            TrellNetLog("interface name : %s\n", e->ifa_name ? e->ifa_name : "");
        }
        break;
    }
    freeifaddrs(list);
    return mask;
}

uint32_t TrellServer::GetSubnetMask(uint32_t address) {
    uint32_t mask = GetPlatformSubnetMask(address);
    if (mask) return mask;
    const uint32_t a = ntohl(address) >> 24;
    return htonl(a == 2 || a == 10 ? 0xFF000000u : 0xFFFFFF00u);
}

uint32_t TrellServer::GetBroadcastAddress(uint32_t address) {
    const uint32_t mask = GetSubnetMask(address);
    TrellNetLog("Subnetmask for this interface : %08x\n", mask);
    return address | ~mask;
}

// Takes a host-order address. It returns 1 for 0.x.x.x, and 2 for 10/8, 2/8, 169.254/16, 172.16/12
// and 192.168/16. Every other address gets 3.
int TrellServer::iptype(uint32_t address) {
    const uint32_t a = address >> 24, b = (address >> 16) & 0xFF;
    if (a == 0) return 1;
    if (a == 10 || a == 2 || (a == 169 && b == 254) || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168))
        return 2;
    return 3;
}

int TrellServer::findInterface(uint32_t address) const {
    for (int i = 0; i < num_interfaces_; ++i)
        if (interfaces_[i].address.sin_addr.s_addr == address) return i;
    return -1;
}

// On any failure the slot's socket stays -1, and broadcastMessage retries opening it on its next
// send.
void TrellServer::openInterfaceSocket(int index) {
    if (index < 0 || index >= num_interfaces_) return;
    TrellInterface& i = interfaces_[index];
    i.socket = -1;
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) {
        TrellNetError("socket");
        return;
    }
    if (SetupBroadcastSocket(s) < 0) {
        TrellNetError("setupBroadcastSocket");
        TrellNetCloseSocket(s);
        return;
    }
    if (bind(s, reinterpret_cast<const sockaddr*>(&i.address), sizeof i.address) < 0) {
        TrellNetError("bind");
        TrellNetCloseSocket(s);
        return;
    }
    if (verbose_) {
        char text[INET_ADDRSTRLEN];
        TrellNetLog("Binding interface socket %d to address %s\n", s,
                    addressText(i.address.sin_addr.s_addr, text, sizeof text));
    }
    i.socket = s;
}

int TrellServer::openInterfacesSockets() {
    int any = 0;
    char text[INET_ADDRSTRLEN];
    for (int i = 0; i < num_interfaces_; ++i) {
        openInterfaceSocket(i);
        if (interfaces_[i].socket < 0)
            TrellNetLog("openInterfacesSockets error for interface %s\n",
                        addressText(interfaces_[i].address.sin_addr.s_addr, text, sizeof text));
        else
            any = 1;
    }
    // Returns 1 when at least one interface socket opened, and -1 when none did.
    return any ? 1 : -1;
}

void TrellServer::closeInterfacesSockets() {
    // Walks every slot up to kTrellMaxInterfaces, not only the listed interfaces, and leaves each
    // one at -1.
    for (int i = 0; i < kTrellMaxInterfaces; ++i) {
        if (interfaces_[i].socket >= 0) TrellNetCloseSocket(interfaces_[i].socket);
        interfaces_[i].socket = -1;
    }
}

// Each failing option returns its own code from -1 to -4. After that, the result is the
// non-blocking call's 0 or -1.
int TrellServer::SetupBroadcastSocket(int s) {
    int one = 1, receive = 88064;
    if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) < 0) return -1;
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0) return -2;
    if (setsockopt(s, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) < 0) return -3;
    if (setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive) < 0) return -4;
    return SetSocketNonBlocking(s);
}

int TrellServer::SetSocketNonBlocking(int s) {
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0) return -1;
    return fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0 ? -1 : 0;
}

// When any interface is selected, only the one with the highest index is used, sending to its
// subnet broadcast. Otherwise every interface sends, and the return value is the last sendto
// result, or 0 when nothing was sent. Sockets that are missing are reopened on demand.
int TrellServer::broadcastMessage(const uint8_t* data, int length, int type) {
    int result = 0;
    char text[INET_ADDRSTRLEN];
    int selected = -1;
    for (int i = 0; i < num_interfaces_; ++i)
        if (interfaces_[i].selected) selected = i;
    if (selected >= 0) {
        TrellInterface& i = interfaces_[selected];
        if (i.socket < 0) openInterfaceSocket(selected);
        if (i.socket < 0) return -1;
        result = (int)sendto(i.socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&i.broadcast),
                             sizeof i.broadcast);
        if (verbose_)
            TrellNetLog("Broadcast Cycle %d - broadcastMessage %d with selected interface %s\n", broadcast_count_,
                        type, addressText(i.address.sin_addr.s_addr, text, sizeof text));
        return result;
    }
    const sockaddr_in everyone = makeAddress(htonl(INADDR_BROADCAST), kNodePort);
    for (int k = 0; k < num_interfaces_; ++k) {
        TrellInterface& i = interfaces_[k];
        // Presence messages go only to interfaces that have recorded replies, and they are not
        // logged.
        if (type == kMsgPresent && i.replies == 0) continue;
        if (i.socket < 0) openInterfaceSocket(k);
        if (i.socket < 0) continue;
        // Discovery requests use the limited broadcast address on kNodePort through each
        // interface's socket. Other types go to that interface's subnet broadcast.
        const sockaddr_in& to = type == kMsgDiscoveryRequest ? everyone : i.broadcast;
        result = (int)sendto(i.socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (type != kMsgPresent && verbose_)
            TrellNetLog("Broadcast Cycle %d - broadcastMessage %d of length %d with interface %s\n", broadcast_count_,
                        type, length, addressText(i.address.sin_addr.s_addr, text, sizeof text));
    }
    return result;
}

// Logs every interface entry with its IPv4 address and mask. For link-layer entries of hardware
// type 1 with 6-byte addresses, it logs the hardware address instead.
void TrellServer::PlatformlistInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return;
    char a[INET_ADDRSTRLEN], m[INET_ADDRSTRLEN];
    for (ifaddrs* e = list; e; e = e->ifa_next) {
        if (!e->ifa_addr) continue;
        TrellNetLog("%s\n", e->ifa_name ? e->ifa_name : "");
        if (e->ifa_addr->sa_family == AF_INET) {
            TrellNetLog("address %s\n",
                        addressText(reinterpret_cast<const sockaddr_in*>(e->ifa_addr)->sin_addr.s_addr, a, sizeof a));
            if (e->ifa_netmask && e->ifa_netmask->sa_family == AF_INET)
                TrellNetLog("mask %s\n", addressText(reinterpret_cast<const sockaddr_in*>(e->ifa_netmask)->sin_addr.s_addr,
                                                      m, sizeof m));
        } else if (e->ifa_addr->sa_family == AF_PACKET) {
            const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(e->ifa_addr);
            if (link->sll_hatype == 1 && link->sll_halen == 6) {  // Ethernet
                const unsigned char* h = link->sll_addr;
                TrellNetLog("hardware %02x:%02x:%02x:%02x:%02x:%02x\n", h[0], h[1], h[2], h[3], h[4], h[5]);
            }
        }
        TrellNetLog("----------------\n");
    }
    freeifaddrs(list);
}

int TrellServer::GetLastSocketError() { return errno; }

// Negative descriptors are ignored, so callers can pass a slot that never opened.
void TrellServer::TrellNetCloseSocket(int s) {
    if (s >= 0) close(s);
}
