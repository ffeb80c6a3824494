/*
 * Simulates a node on plain sockets: start opens a UDP socket on port 3101 for requests, a second
 * UDP socket bound to the node's own address for replies, a TCP listener on a port the system
 * picks, and, when a raw device is named, a packet socket for broadcasting replies. poll and
 * pollAll wait on the sockets of every node in one call and dispatch the ready ones through handle
 * to readUdp, acceptConnection or readConnection. Those decode big-endian, length-prefixed
 * messages into the counters and records the tests read back. reply encodes the discovery answer
 * from the config, and adoptAddress swaps the reply socket once the node has an address.
 */
#include "SimulatedLedNode.h"

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The port the UDP listener binds, and both the source and destination port of raw broadcast
// replies.
constexpr uint16_t kPort = 3101;

// Every word on the wire has its most significant byte first, so 0x00000AB0 is read from and
// written as 00 00 0A B0.
uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }
void putBe32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

// Reads errno, so it must be called right after the failing call; it returns false so callers can
// return its result directly.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + strerror(errno);
    return false;
}

// The descriptor is set to -1 after closing, so a second call on it does nothing and the
// destructor can close whatever a failed start left open.
void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

SimulatedLedNode::SimulatedLedNode(Config config) : config_(std::move(config)) {}

SimulatedLedNode::~SimulatedLedNode() {
    closeFd(udpListen_);
    closeFd(udpReply_);
    closeFd(tcpListen_);
    closeFd(rawSocket_);
    for (Connection& c : connections_) closeFd(c.fd);
}

// Opens the sockets in order and stops at the first failure; those already open stay in their
// fields until the destructor closes them. The address is checked first, since the reply socket is
// bound to it, and so is the TCP listener when there is no raw device.
bool SimulatedLedNode::start(std::string* error) {
    in_addr own{};
    if (inet_pton(AF_INET, config_.address.c_str(), &own) != 1) {
        if (error) *error = "bad address " + config_.address;
        return false;
    }
    const int one = 1;
    udpListen_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (udpListen_ < 0) return fail(error, "udp socket");
    setsockopt(udpListen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(udpListen_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(kPort);
    // Bound to every address, so that broadcast as well as unicast requests on port 3101 reach it.
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(udpListen_, reinterpret_cast<sockaddr*>(&any), sizeof any) < 0) return fail(error, "udp bind");

    // Replies leave from the node's own address, which the server records.
    udpReply_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (udpReply_ < 0) return fail(error, "udp reply socket");
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr = own;
    // self still has port 0 from its zeroing, so the system picks the source port of replies; only
    // their address is fixed.
    if (bind(udpReply_, reinterpret_cast<sockaddr*>(&self), sizeof self) < 0) return fail(error, "udp reply bind");

    // With a raw device, replies go out as hand-built Ethernet frames, so the device's index and
    // hardware address are looked up here. self is then reset to any address, so the TCP listener
    // below accepts on every address rather than on the configured one.
    if (!config_.rawDevice.empty()) {
        rawSocket_ = socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(ETH_P_IP));
        if (rawSocket_ < 0) return fail(error, "packet socket");
        ifreq request{};
        snprintf(request.ifr_name, sizeof request.ifr_name, "%s", config_.rawDevice.c_str());
        if (ioctl(rawSocket_, SIOCGIFINDEX, &request) < 0) return fail(error, "device index");
        rawIndex_ = request.ifr_ifindex;
        if (ioctl(rawSocket_, SIOCGIFHWADDR, &request) < 0) return fail(error, "device address");
        memcpy(rawMac_, request.ifr_hwaddr.sa_data, 6);
        self.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    tcpListen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (tcpListen_ < 0) return fail(error, "tcp socket");
    setsockopt(tcpListen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Set on the listening socket before listen, so that the connections it accepts start with the
    // small buffer.
    if (config_.receiveBufferBytes > 0)
        setsockopt(tcpListen_, SOL_SOCKET, SO_RCVBUF, &config_.receiveBufferBytes, sizeof config_.receiveBufferBytes);
    // Port 0 again lets the system pick the TCP port; getsockname below reads it back into
    // tcpPort_, which reply advertises.
    if (bind(tcpListen_, reinterpret_cast<sockaddr*>(&self), sizeof self) < 0) return fail(error, "tcp bind");
    if (listen(tcpListen_, 16) < 0) return fail(error, "listen");
    socklen_t size = sizeof self;
    getsockname(tcpListen_, reinterpret_cast<sockaddr*>(&self), &size);
    tcpPort_ = ntohs(self.sin_port);
    return true;
}

// Builds the fixed part zero-filled, so every field not written stays 0, then appends
// config_.records; the first word holds 172 even when records follow.
std::vector<uint8_t> SimulatedLedNode::reply() const {
    std::vector<uint8_t> r(172, 0);
    putBe32(&r[0], 172);
    putBe32(&r[4], 2);
    putBe32(&r[8], config_.deviceId);
    putBe32(&r[12], config_.manufacturerId);
    // The name field runs from byte 16 to byte 55; at most 39 bytes are copied, so byte 55 stays
    // zero, and a longer name is cut.
    memcpy(&r[16], config_.name.data(), std::min<size_t>(config_.name.size(), 39));
    putBe32(&r[56], tcpPort_);
    r[63] = config_.connectPerFrame ? 1 : 0;
    in_addr own{};
    inet_pton(AF_INET, config_.address.c_str(), &own);
    // The address bytes are copied as inet_pton leaves them, already in network order; an address
    // that does not parse leaves zeros.
    memcpy(&r[76], &own.s_addr, 4);
    putBe32(&r[92], config_.samplingType);
    // Six (type, bits) pairs of words from byte 96 on, eight bytes per pair, ending at byte 143.
    for (int i = 0; i < 6; ++i) {
        putBe32(&r[96 + 8 * i], config_.channels[i][0]);
        putBe32(&r[100 + 8 * i], config_.channels[i][1]);
    }
    putBe32(&r[160], config_.width);
    putBe32(&r[164], config_.height);
    r.insert(r.end(), config_.records.begin(), config_.records.end());
    return r;
}

// The result of send is not checked; MSG_NOSIGNAL keeps a peer that has closed from raising
// SIGPIPE.
void SimulatedLedNode::sendToServer(const std::vector<uint8_t>& bytes) {
    for (Connection& c : connections_)
        if (c.fd >= 0) send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void SimulatedLedNode::clearRecords() {
    pixels_.clear();
    presents_.clear();
    events_.clear();
}

void SimulatedLedNode::collect(std::vector<pollfd>& fds) const {
    if (udpListen_ >= 0) fds.push_back({udpListen_, POLLIN, 0});
    if (tcpListen_ >= 0) fds.push_back({tcpListen_, POLLIN, 0});
    for (const Connection& c : connections_) fds.push_back({c.fd, POLLIN, 0});
}

void SimulatedLedNode::poll(int timeoutMs) { pollAll({this}, timeoutMs); }

// owners runs parallel to fds: for each descriptor that collect added, it holds the node that
// added it, so a ready entry goes back to its own node. Example: node A with its UDP listener, TCP
// listener and one connection adds three entries, then node B adds two, and owners is A, A, A, B,
// B.
void SimulatedLedNode::pollAll(const std::vector<SimulatedLedNode*>& nodes, int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<SimulatedLedNode*> owners;
    for (SimulatedLedNode* n : nodes) {
        size_t before = fds.size();
        n->collect(fds);
        owners.insert(owners.end(), fds.size() - before, n);
    }
    // A timeout and a poll error both return here without handling anything.
    if (fds.empty()) return;
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    // Streams first, so that a frame's pixels are recorded before its "present"
    // when both are waiting.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < fds.size(); ++i) {
            // Entries with no events are skipped.
            if (!fds[i].revents) continue;
            // Pass 0 handles every ready entry that is not a UDP listener (TCP listeners and
            // connections), pass 1 the UDP listeners, so each ready entry is handled in exactly
            // one pass.
            const bool udp = fds[i].fd == owners[i]->udpListen_;
            if ((pass == 0) == !udp) owners[i]->handle(fds[i]);
        }
}

// Dispatches on which of this node's sockets is ready; a connection is found by searching for its
// descriptor, since fds holds only descriptors.
void SimulatedLedNode::handle(const pollfd& p) {
    if (p.fd == udpListen_) {
        readUdp(p.fd);
    } else if (p.fd == tcpListen_) {
        acceptConnection();
    } else {
        for (Connection& c : connections_)
            if (c.fd == p.fd) {
                readConnection(c);
                break;
            }
        // Connections that readConnection closed (fd set to -1) are erased here, which shifts
        // later entries, so no reference into connections_ is kept across handle.
        for (size_t i = 0; i < connections_.size();)
            if (connections_[i].fd < 0)
                connections_.erase(connections_.begin() + (long)i);
            else
                ++i;
    }
}

// Reads at most 64 datagrams per call, leaving the rest for the next poll. A read of fewer than 8
// bytes, including the -1 of an empty socket, ends the call.
void SimulatedLedNode::readUdp(int fd) {
    uint8_t buffer[2048];
    for (int round = 0; round < 64; ++round) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 8) return;
        // The second word is the message id; each id needs a minimum length, and shorter or
        // unknown datagrams are dropped.
        const uint32_t id = be32(buffer + 4);
        if (id == 1 && n >= 68) {
            ++discoveryRequests_;
            // Requests are counted even when answering is off, so a test can see a node that was
            // asked but kept silent.
            if (!answering) continue;
            sendReply(from);
        } else if (id == 10 && n >= 36) {
            // Only assignments carrying this node's device and manufacturer ids are kept; the
            // address in bytes 16 to 19 is recorded as dotted text.
            if (be32(buffer + 8) != config_.deviceId || be32(buffer + 12) != config_.manufacturerId) continue;
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, buffer + 16, text, sizeof text);
            assigned_.push_back(text);
        } else if (id == 3 && n >= 16) {
            // Without keepPixels a present is neither recorded nor counted.
            if (!config_.keepPixels) continue;
            presents_.push_back(be32(buffer + 8));
            events_.push_back({EventKind::Present, be32(buffer + 8)});
        }
    }
}

// Accepts until accept4 fails, as it does on the non-blocking listener once the queue is empty;
// accepted sockets are non-blocking too, which the read loop in readConnection needs.
void SimulatedLedNode::acceptConnection() {
    for (;;) {
        int fd = accept4(tcpListen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        ++connectionsAccepted_;
        connections_.push_back({fd, {}});
        // What already arrived on it belongs before anything read later.
        readConnection(connections_.back());
    }
}

// Drains the socket into pending, then cuts complete messages off its front. A return of 0 or a
// hard error marks the stream ended, yet what was read is still parsed before the descriptor is
// closed; EAGAIN, EWOULDBLOCK and EINTR only stop the reading.
void SimulatedLedNode::readConnection(Connection& c) {
    if (c.fd < 0) return;
    uint8_t buffer[65536];
    bool ended = false;
    for (;;) {
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            ended = true;
            break;
        }
        if (n < 0) break;
        bytesReceived_ += (uint64_t)n;
        c.pending.insert(c.pending.end(), buffer, buffer + n);
    }
    size_t offset = 0;
    // Each message starts with its total length, header included, then its id. Example: 30 pending
    // bytes holding one 24-byte message leave offset 24 and 6 bytes, too few for a header, which
    // wait for the next read.
    while (c.pending.size() - offset >= 8) {
        const uint8_t* m = c.pending.data() + offset;
        const uint32_t length = be32(m), id = be32(m + 4);
        // A length under 8 cannot hold its own header, so message boundaries are lost; the stream
        // is counted as broken and closed, and pending is left as it is.
        if (length < 8) {
            ++brokenStreams_;
            closeFd(c.fd);
            return;
        }
        if (c.pending.size() - offset < length) break;
        // Pixel messages are always counted, but kept whole only with keepPixels. A firmware chunk
        // must be exactly 1060 bytes long, and any other id is skipped by its length.
        if (id == 4 && length >= 24) {
            ++pixelMessageCount_;
            lastPixelFrame_ = be32(m + 8);
            if (config_.keepPixels) {
                pixels_.push_back({lastPixelFrame_, std::vector<uint8_t>(m, m + length)});
                events_.push_back({EventKind::Pixels, lastPixelFrame_});
            }
        } else if (id == 13 && length == 1060) {
            firmware_.emplace_back(m, m + length);
        } else if (id == 5) {
            ++closeMessages_;
            if (config_.keepPixels) events_.push_back({EventKind::Close, 0});
        }
        offset += length;
    }
    // Only the parsed prefix is removed, so a partial message stays at the front.
    c.pending.erase(c.pending.begin(), c.pending.begin() + (long)offset);
    if (ended) closeFd(c.fd);
}

// While a packet socket is open, the reply is broadcast on the raw device instead of being sent
// back to the requester.
void SimulatedLedNode::sendReply(const sockaddr_in& to) {
    const std::vector<uint8_t> r = reply();
    if (rawSocket_ >= 0) {
        sendRawBroadcast(r);
        return;
    }
    sendto(udpReply_, r.data(), r.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// An Ethernet broadcast frame carrying IPv4 from 0.0.0.0 to 255.255.255.255 and
// UDP port 3101 to 3101: what a node without an address can send.
bool SimulatedLedNode::sendRawBroadcast(const std::vector<uint8_t>& payload) {
    // The headers are built in a fixed array, then the payload appended.
    uint8_t headers[14 + 20 + 8] = {};
    // Ethernet header: all-ones broadcast destination, the device's hardware address as source,
    // then ethertype 0x0800 for IPv4.
    uint8_t* eth = headers;
    memset(eth, 0xFF, 6);
    memcpy(eth + 6, rawMac_, 6);
    eth[12] = 0x08;
    eth[13] = 0x00;
    uint8_t* ip = eth + 14;
    const uint16_t total = (uint16_t)(20 + 8 + payload.size());
    ip[0] = 0x45;
    ip[2] = (uint8_t)(total >> 8);
    ip[3] = (uint8_t)total;
    ip[8] = 64;
    ip[9] = 17;
    memset(ip + 16, 0xFF, 4);
    // The header checksum is the ones' complement of the ones' complement sum of the ten 16-bit
    // words, taken while the checksum field is still zero; carries above 16 bits are folded back
    // in.
    uint32_t sum = 0;
    for (int i = 0; i < 20; i += 2) sum += (uint32_t)(ip[i] << 8 | ip[i + 1]);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    const uint16_t check = (uint16_t)~sum;
    ip[10] = (uint8_t)(check >> 8);
    ip[11] = (uint8_t)check;
    // The UDP checksum stays zero, which in IPv4 means that none was computed.
    uint8_t* udp = ip + 20;
    const uint16_t udpLength = (uint16_t)(8 + payload.size());
    udp[0] = (uint8_t)(kPort >> 8), udp[1] = (uint8_t)kPort;
    udp[2] = (uint8_t)(kPort >> 8), udp[3] = (uint8_t)kPort;
    udp[4] = (uint8_t)(udpLength >> 8), udp[5] = (uint8_t)udpLength;
    std::vector<uint8_t> frame(headers, headers + sizeof headers);
    frame.insert(frame.end(), payload.begin(), payload.end());
    sockaddr_ll to{};
    to.sll_family = AF_PACKET;
    to.sll_ifindex = rawIndex_;
    to.sll_halen = 6;
    memset(to.sll_addr, 0xFF, 6);
    // Counts as sent only when the whole frame was written.
    return sendto(rawSocket_, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
           (ssize_t)frame.size();
}

// The new reply socket is bound before anything is replaced, so an address that does not parse or
// cannot be bound leaves the node as it was. On success the packet socket is closed, so sendReply
// then sends plain datagrams from the new address; the TCP listener keeps its binding.
bool SimulatedLedNode::adoptAddress(const std::string& address, std::string* error) {
    in_addr own{};
    if (inet_pton(AF_INET, address.c_str(), &own) != 1) {
        if (error) *error = "bad address " + address;
        return false;
    }
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return fail(error, "udp reply socket");
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr = own;
    if (bind(s, reinterpret_cast<sockaddr*>(&self), sizeof self) < 0) {
        close(s);
        return fail(error, "udp reply bind");
    }
    closeFd(udpReply_);
    udpReply_ = s;
    closeFd(rawSocket_);
    config_.address = address;
    return true;
}

// Builds record 11: length, id and output count, the version and interface bytes at 32 to 35, then
// one 28-byte entry per output from byte 44. Example: 2 outputs give 44 + 56 = 100 bytes, with
// entries at bytes 44 and 72.
std::vector<uint8_t> SimulatedLedNode::outputsRecord(uint32_t outputs, uint8_t major, uint8_t minor, uint8_t revision,
                                                     uint8_t interfaceType, uint32_t droppedFrames,
                                                     uint32_t shortCircuits) {
    std::vector<uint8_t> r(44 + 28 * outputs, 0);
    putBe32(&r[0], (uint32_t)r.size());
    putBe32(&r[4], 11);
    putBe32(&r[8], outputs);
    r[32] = major;
    r[33] = minor;
    r[34] = revision;
    r[35] = interfaceType;
    for (uint32_t k = 0; k < outputs; ++k) {
        uint8_t* e = &r[44 + 28 * k];
        putBe32(e + 8, 100 + k);
        putBe32(e + 12, 200 + k);
        putBe32(e + 16, shortCircuits);
        putBe32(e + 20, droppedFrames);
    }
    return r;
}

// Builds record 12 with the format count at byte 20 and one 4-byte slot per format from byte 24; a
// shorter format is zero-padded and a longer one cut to 4 bytes. Example: {"RGB"} gives 28 bytes
// ending in R, G, B, 0.
std::vector<uint8_t> SimulatedLedNode::formatsRecord(uint32_t groupSize, const std::vector<std::string>& formats) {
    std::vector<uint8_t> r(24 + 4 * formats.size(), 0);
    putBe32(&r[0], (uint32_t)r.size());
    putBe32(&r[4], 12);
    putBe32(&r[8], groupSize);
    putBe32(&r[20], (uint32_t)formats.size());
    for (size_t k = 0; k < formats.size(); ++k) memcpy(&r[24 + 4 * k], formats[k].data(), std::min<size_t>(4, formats[k].size()));
    return r;
}
