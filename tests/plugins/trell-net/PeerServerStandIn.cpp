#include "PeerServerStandIn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Server/TrellNetProtocol.h"
#include "TrellNetTestHelpers.h"

using namespace trellnet;

namespace {

// Builds the reason from errno, so it must run right after the failing call; it always returns
// false so callers can return it directly.
bool fail(std::string* why, const std::string& what) {
    if (why) *why = what + ": " + strerror(errno);
    return false;
}

}  // namespace

PeerServerStandIn::PeerServerStandIn(Kind kind, std::string address, uint64_t bootId, uint32_t flags)
    : kind_(kind), address_(std::move(address)), bootId_(bootId), flags_(flags) {}

PeerServerStandIn::~PeerServerStandIn() {
    if (announcer_ >= 0) close(announcer_);
    if (listener_ >= 0) close(listener_);
    for (Connection& c : connections_)
        if (c.fd >= 0) close(c.fd);
}

bool PeerServerStandIn::start(std::string* why) {
    const int one = 1;
    announcer_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (announcer_ < 0) return fail(why, "announcer socket");
    setsockopt(announcer_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    // An address nobody holds can only be sent from transparently.
    if (kind_ == Kind::Unreachable && setsockopt(announcer_, SOL_IP, IP_TRANSPARENT, &one, sizeof one) != 0)
        return fail(why, "transparent announcer");
    // Port 0 lets the system pick a free port, so the listener below gets a port of its own on the
    // same address.
    const sockaddr_in self = socketAddress(address_, 0);
    if (bind(announcer_, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0) return fail(why, "announcer bind");
    if (kind_ == Kind::Unreachable) return true;
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return fail(why, "link socket");
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0) return fail(why, "link bind");
    if (listen(listener_, 64) != 0) return fail(why, "listen");
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    // The chosen port is read back so that each announced request carries the real link port.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &size);
    linkPort_ = ntohs(bound.sin_port);
    return true;
}

std::vector<uint8_t> PeerServerStandIn::requestBytes(const std::string& name, uint64_t bootId, uint32_t flags,
                                                     uint32_t linkPort, uint32_t version) {
    DiscoveryRequest r{};
    snprintf(r.serverName, sizeof r.serverName, "%s", name.c_str());
    r.bootId = bootId;
    r.flags = flags;
    r.version = version;
    r.serverPort = linkPort;
    r.cycle = 1;
    std::vector<uint8_t> bytes(kDiscoveryRequestSize);
    encodeDiscoveryRequest(r, bytes.data());
    return bytes;
}

std::vector<uint8_t> PeerServerStandIn::request() const {
    return requestBytes("stand-in " + address_, bootId_, flags_, linkPort_, kProtocolVersion);
}

void PeerServerStandIn::announce(const std::string& to) {
    // Does nothing until start has made the announcer; each call encodes the request afresh.
    if (announcer_ < 0) return;
    const std::vector<uint8_t> bytes = request();
    const sockaddr_in where = socketAddress(to, kNodePort);
    sendto(announcer_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&where),
           sizeof where);
}

void PeerServerStandIn::poll() {
    if (listener_ < 0) return;
    for (;;) {
        // On the nonblocking listener this fails once no connection is waiting, which ends the
        // loop.
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        ++connectionsTaken_;
        connections_.push_back({fd, {}});
    }
    if (kind_ != Kind::Reader) return;
    for (Connection& c : connections_) {
        uint8_t buffer[4096];
        ssize_t n;
        while ((n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) c.bytes.insert(c.bytes.end(), buffer, buffer + n);
        // One message per connection: once it is whole, it is kept and the
        // connection ends without an answer.
        if (c.fd >= 0 && c.bytes.size() >= 8 && c.bytes.size() >= readU32(c.bytes.data())) {
            // Bytes 0–3 hold the whole message's length and bytes 4–7 its id: with a length of 12,
            // nothing is kept until 12 bytes are in.
            messages_.push_back(readU32(c.bytes.data() + 4));
            close(c.fd);
            c.fd = -1;
        } else if (n == 0) {
            // recv returned 0: the peer closed before a whole message came, so nothing is kept.
            close(c.fd);
            c.fd = -1;
        }
    }
    // Closed connections are dropped here, after the loop above, so its range iterators stay
    // valid.
    for (size_t i = 0; i < connections_.size();)
        if (connections_[i].fd < 0)
            connections_.erase(connections_.begin() + (long)i);
        else
            ++i;
}
