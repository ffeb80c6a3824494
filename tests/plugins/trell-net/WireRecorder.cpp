/*
 * Rebuilds, from a packet tap, the order in which present datagrams and whole pixel messages reach
 * the node side. start binds a nonblocking IPv4 packet socket to one device. poll drains it and
 * hands each incoming packet to takePacket, which records presents sent to the node port and
 * follows TCP streams keyed by source address and ports. takeStream cuts each stream into
 * length-prefixed messages and records the pixel ones as events, which firstOrderBreak checks
 * afterwards.
 */
#include "WireRecorder.h"

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Server/TrellNetProtocol.h"

using namespace trellnet;

namespace {

uint16_t be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

// Bits of the TCP header's flags byte.
constexpr uint8_t kTcpSyn = 0x02, kTcpRst = 0x04, kTcpAck = 0x10;

}  // namespace

WireRecorder::~WireRecorder() {
    if (tap_ >= 0) close(tap_);
}

bool WireRecorder::start(const char* device, std::string* why) {
    // A SOCK_DGRAM packet socket strips the link header, so every buffer starts at the IPv4
    // header.
    tap_ = socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_IP));
    if (tap_ < 0) {
        if (why) *why = std::string("packet socket: ") + strerror(errno);
        return false;
    }
    // Room for every packet of a test run between two polls.
    const int room = 64 << 20;
    // The forced size can exceed the system's usual receive-buffer maximum. Its result is not
    // checked.
    setsockopt(tap_, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room);
    sockaddr_ll at{};
    at.sll_family = AF_PACKET;
    at.sll_protocol = htons(ETH_P_IP);
    // An unknown device gives index 0, which is refused here.
    at.sll_ifindex = (int)if_nametoindex(device);
    if (at.sll_ifindex == 0 || bind(tap_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        if (why) *why = std::string("packet socket on ") + device + ": " + strerror(errno);
        return false;
    }
    return true;
}

void WireRecorder::poll() {
    // Large enough for a whole offloaded TCP segment.
    static thread_local std::vector<uint8_t> packet(256 * 1024);
    for (;;) {
        sockaddr_ll from{};
        socklen_t size = sizeof from;
        const ssize_t n = recvfrom(tap_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n <= 0) return;
        if (from.sll_pkttype == PACKET_OUTGOING) continue;  // only what the node side receives
        takePacket(packet.data(), (size_t)n);
    }
}

void WireRecorder::takePacket(const uint8_t* p, size_t size) {
    if (size < 20 || (p[0] >> 4) != 4) return;
    // IHL counts 32-bit words, so 5 means 20 bytes.
    const size_t ihl = (size_t)(p[0] & 0x0F) * 4;
    size_t total = be16(p + 2);
    // A length of 0, as with offloaded segments, or one longer than what was captured falls back
    // to the captured size.
    if (total == 0 || total > size) total = size;
    if (ihl < 20 || total < ihl) return;
    const uint8_t protocol = p[9];
    const uint8_t* l4 = p + ihl;
    const size_t l4size = total - ihl;
    if (protocol == 17 && l4size >= 8) {
        const uint8_t* payload = l4 + 8;
        uint32_t frame = 0;
        // The UDP destination port must be the node port.
        if (be16(l4 + 2) == kNodePort && decodePresent(payload, l4size - 8, frame)) {
            events_.push_back({Kind::Present, frame, 0});
        }
        return;
    }
    if (protocol != 6 || l4size < 20) return;
    const uint16_t serverPort = be16(l4), nodePort = be16(l4 + 2);
    const uint32_t seq = readU32(l4 + 4);
    // The data offset is the top nibble of byte 12, in words: 0x80 gives 32 bytes.
    const size_t offset = (size_t)(l4[12] >> 4) * 4;
    const uint8_t flags = l4[13];
    if (offset < 20 || offset > l4size) return;
    // The key packs the source address into the high 32 bits, then the source port and the
    // destination port.
    const uint64_t key = (uint64_t)readU32(p + 12) << 32 | (uint64_t)serverPort << 16 | nodePort;
    if ((flags & kTcpSyn) && !(flags & kTcpAck)) {
        // A new connection: its stream starts after the SYN.
        Flow& flow = flows_[key];
        flow = Flow();
        // The SYN uses one sequence number, so data begins at seq + 1. A SYN on a known key resets
        // that flow.
        flow.base = seq + 1;
        return;
    }
    auto it = flows_.find(key);
    if (it == flows_.end()) return;
    // After a reset, segments of that key are ignored until a new SYN.
    if (flags & kTcpRst) {
        flows_.erase(it);
        return;
    }
    takeStream(it->second, nodePort, seq, l4 + offset, l4size - offset);
}

void WireRecorder::takeStream(Flow& flow, uint16_t nodePort, uint32_t seq, const uint8_t* payload, size_t size) {
    if (flow.broken || size == 0) return;
    // Unsigned subtraction keeps offsets right across a wrap: base 0xFFFFFFF0 and seq 0x10 give
    // 0x20.
    const uint32_t at = seq - flow.base;
    if (at > flow.received) {
        // A gap: a later segment arrived first; the lab's link never does this.
        flow.broken = true;
        return;
    }
    // With 100 bytes received, a segment at 60 of size 50 skips 40 and appends 10.
    const uint32_t skip = flow.received - at;  // already had (a repeat)
    if (skip >= size) return;
    flow.data.insert(flow.data.end(), payload + skip, payload + size);
    flow.received += (uint32_t)(size - skip);
    size_t used = 0;
    // Each message starts with its total length, header included, then its type and, for pixels,
    // the frame number. An incomplete tail waits for more bytes.
    while (flow.data.size() - used >= (size_t)kHeaderSize) {
        const uint8_t* m = flow.data.data() + used;
        const uint32_t length = readU32(m);
        if (length < (uint32_t)kHeaderSize) {
            flow.broken = true;
            break;
        }
        if (flow.data.size() - used < length) break;
        if (readU32(m + 4) == kMsgPixelData && length >= (uint32_t)kPixelHeaderSize)
            events_.push_back({Kind::Pixels, readU32(m + 8), nodePort});
        used += length;
    }
    // Only whole messages are removed; a partial one stays at the front.
    flow.data.erase(flow.data.begin(), flow.data.begin() + (long)used);
}

int WireRecorder::pixelMessages(uint16_t nodePort) const {
    int n = 0;
    for (const Event& e : events_) n += e.kind == Kind::Pixels && e.nodePort == nodePort;
    return n;
}

std::string WireRecorder::firstOrderBreak() const {
    // Maps a frame to the event index of its present.
    std::map<uint32_t, size_t> presentAt;
    long lastPresent = -1;
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].kind != Kind::Present) continue;
        // Present frame numbers must strictly increase, so a repeat is also a break.
        if ((long)events_[i].frame <= lastPresent)
            return "present " + std::to_string(events_[i].frame) + " after present " + std::to_string(lastPresent);
        lastPresent = events_[i].frame;
        presentAt[events_[i].frame] = i;
    }
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        if (e.kind != Kind::Pixels) continue;
        const std::string what = "pixels of frame " + std::to_string(e.frame) + " for the node at port " +
                                 std::to_string(e.nodePort) + " (event " + std::to_string(i) + ")";
        auto own = presentAt.find(e.frame);
        // Pixels of frame n must come before present n.
        if (own != presentAt.end() && own->second < i) return what + " arrived after their present";
        auto before = presentAt.find(e.frame - 1);
        // They must also come after present n-1. Frame 0, and frames whose neighbour has no
        // present recorded, skip this check.
        if (e.frame > 0 && before != presentAt.end() && before->second > i)
            return what + " arrived before the present of frame " + std::to_string(e.frame - 1);
    }
    return "";
}
