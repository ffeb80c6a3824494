#include "SimulatedLedNode.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr uint16_t kPort = 3101;

uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }
void putBe32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + strerror(errno);
    return false;
}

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
    for (Connection& c : connections_) closeFd(c.fd);
}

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
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(udpListen_, reinterpret_cast<sockaddr*>(&any), sizeof any) < 0) return fail(error, "udp bind");

    // Replies leave from the node's own address, which the server records.
    udpReply_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (udpReply_ < 0) return fail(error, "udp reply socket");
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr = own;
    if (bind(udpReply_, reinterpret_cast<sockaddr*>(&self), sizeof self) < 0) return fail(error, "udp reply bind");

    tcpListen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (tcpListen_ < 0) return fail(error, "tcp socket");
    setsockopt(tcpListen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (config_.receiveBufferBytes > 0)
        setsockopt(tcpListen_, SOL_SOCKET, SO_RCVBUF, &config_.receiveBufferBytes, sizeof config_.receiveBufferBytes);
    if (bind(tcpListen_, reinterpret_cast<sockaddr*>(&self), sizeof self) < 0) return fail(error, "tcp bind");
    if (listen(tcpListen_, 16) < 0) return fail(error, "listen");
    socklen_t size = sizeof self;
    getsockname(tcpListen_, reinterpret_cast<sockaddr*>(&self), &size);
    tcpPort_ = ntohs(self.sin_port);
    return true;
}

std::vector<uint8_t> SimulatedLedNode::reply() const {
    std::vector<uint8_t> r(172, 0);
    putBe32(&r[0], 172);
    putBe32(&r[4], 2);
    putBe32(&r[8], config_.deviceId);
    putBe32(&r[12], config_.manufacturerId);
    memcpy(&r[16], config_.name.data(), std::min<size_t>(config_.name.size(), 39));
    putBe32(&r[56], tcpPort_);
    r[63] = config_.connectPerFrame ? 1 : 0;
    in_addr own{};
    inet_pton(AF_INET, config_.address.c_str(), &own);
    memcpy(&r[76], &own.s_addr, 4);
    putBe32(&r[92], config_.samplingType);
    for (int i = 0; i < 6; ++i) {
        putBe32(&r[96 + 8 * i], config_.channels[i][0]);
        putBe32(&r[100 + 8 * i], config_.channels[i][1]);
    }
    putBe32(&r[160], config_.width);
    putBe32(&r[164], config_.height);
    r.insert(r.end(), config_.records.begin(), config_.records.end());
    return r;
}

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

void SimulatedLedNode::pollAll(const std::vector<SimulatedLedNode*>& nodes, int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<SimulatedLedNode*> owners;
    for (SimulatedLedNode* n : nodes) {
        size_t before = fds.size();
        n->collect(fds);
        owners.insert(owners.end(), fds.size() - before, n);
    }
    if (fds.empty()) return;
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    // Streams first, so that a frame's pixels are recorded before its "present"
    // when both are waiting.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            const bool udp = fds[i].fd == owners[i]->udpListen_;
            if ((pass == 0) == !udp) owners[i]->handle(fds[i]);
        }
}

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
        for (size_t i = 0; i < connections_.size();)
            if (connections_[i].fd < 0)
                connections_.erase(connections_.begin() + (long)i);
            else
                ++i;
    }
}

void SimulatedLedNode::readUdp(int fd) {
    uint8_t buffer[2048];
    for (int round = 0; round < 64; ++round) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 8) return;
        const uint32_t id = be32(buffer + 4);
        if (id == 1 && n >= 68) {
            ++discoveryRequests_;
            if (!answering) continue;
            std::vector<uint8_t> r = reply();
            sendto(udpReply_, r.data(), r.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&from), sizeof from);
        } else if (id == 3 && n >= 16) {
            if (!config_.keepPixels) continue;
            presents_.push_back(be32(buffer + 8));
            events_.push_back({EventKind::Present, be32(buffer + 8)});
        }
    }
}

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
    while (c.pending.size() - offset >= 8) {
        const uint8_t* m = c.pending.data() + offset;
        const uint32_t length = be32(m), id = be32(m + 4);
        if (length < 8) {
            ++brokenStreams_;
            closeFd(c.fd);
            return;
        }
        if (c.pending.size() - offset < length) break;
        if (id == 4 && length >= 24) {
            ++pixelMessageCount_;
            lastPixelFrame_ = be32(m + 8);
            if (config_.keepPixels) {
                pixels_.push_back({lastPixelFrame_, std::vector<uint8_t>(m, m + length)});
                events_.push_back({EventKind::Pixels, lastPixelFrame_});
            }
        } else if (id == 5) {
            ++closeMessages_;
            if (config_.keepPixels) events_.push_back({EventKind::Close, 0});
        }
        offset += length;
    }
    c.pending.erase(c.pending.begin(), c.pending.begin() + (long)offset);
    if (ended) closeFd(c.fd);
}
