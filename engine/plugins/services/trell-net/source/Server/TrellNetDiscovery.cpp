// Discovery requests, and replies that add nodes or refresh them.

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Server/TrellNetProtocol.h"
#include "Server/TrellNetServer.h"
#include "Server/time/SimpleTimer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

// Allocates the discovery buffer, zeroed, on first use and keeps it for later calls;
// discovery_buffer_size_ stays 0 when allocation fails. Returns whether a buffer exists.
bool TrellServer::ensureDiscoveryBuffer() {
    if (!discovery_buffer_) {
        discovery_buffer_ = static_cast<uint8_t*>(calloc(1, kDiscoveryBufferSize));
        discovery_buffer_size_ = discovery_buffer_ ? kDiscoveryBufferSize : 0;
    }
    return discovery_buffer_ != nullptr;
}

// Starts a discovery cycle only when the sockets are ready. Stamping last_discovery_time_ and
// clearing discovery_post_processed_ lets discoveryPostProcess run once more after
// discovery_forward_delay_ has passed. The log is flushed either way.
void TrellServer::sendDiscoveryMessage() {
    if (sockets_ready_) {
        last_discovery_time_ = SimpleTimer::now();
        discovery_post_processed_ = 0;
        broadcastDiscoveryMessage();
    }
    TrellNetFlushLog();
}

void TrellServer::broadcastDiscoveryMessage() {
    // The cycle is counted before anything can fail, so a cycle that fails to allocate or that
    // only assigns addresses still advances broadcast_count_. Replies stamped with the previous
    // count then no longer count as current.
    ++broadcast_count_;
    if (!ensureDiscoveryBuffer()) {
        TrellNetError("buffer allocation error");
        return;
    }
    const int ipServer = server_pool_.canBeNetworkAddressServer() ? 1 : 0;
    if (ipServer != ip_server_) {
        TrellNetLog("IP server state changes from %d to %d\n", ip_server_, ipServer);
        ip_server_ = ipServer;
    }
    // While any device has ip_state_ -1 or -2, the cycle sends address assignments instead of a
    // discovery request. The request goes out on a later cycle, once no device needs an address.
    if (devicesNeedIpAddresses()) {
        assignIpAddresses();
        return;
    }
    DiscoveryRequest r;
    memset(&r, 0, sizeof r);
    memcpy(r.serverName, server_name_, sizeof r.serverName);
    r.bootId = boot_id_;
    // Bit 1 is set when this server may hand out addresses, bit 2 when connections_open_ is set,
    // and bit 4 when streaming_allowed_ is set.
    r.flags = (ip_server_ ? 1u : 0u) | (connections_open_ ? 2u : 0u) | (streaming_allowed_ ? 4u : 0u);
    r.version = kProtocolVersion;
    r.serverPort = (uint32_t)synchronizer_.listenPort();
    // Only the low 16 bits of broadcast_count_ are kept, so cycle 65537 is sent as 1.
    r.cycle = (uint16_t)broadcast_count_;
    encodeDiscoveryRequest(r, discovery_buffer_);
    // Interface details are logged on the first cycle only. If several interfaces are selected,
    // the last one in the table is named.
    if (broadcast_count_ == 1) {
        int selected = -1;
        for (int i = 0; i < num_interfaces_; ++i)
            if (interfaces_[i].selected) selected = i;
        if (selected >= 0) {
            char a[INET_ADDRSTRLEN], b[INET_ADDRSTRLEN];
            TrellNetLog("Broadcast discovery message from address %s",
                        addressText(interfaces_[selected].address.sin_addr.s_addr, a, sizeof a));
            TrellNetLog("with this mask %s\n",
                        addressText(interfaces_[selected].broadcast.sin_addr.s_addr, b, sizeof b));
        } else {
            TrellNetLog("Broadcast discovery message to %d address\n", num_interfaces_);
        }
    }
    broadcastMessage(discovery_buffer_, kDiscoveryRequestSize, kMsgDiscoveryRequest);
}

// Reads at most one datagram from each socket without waiting, then lets discoveryPostProcess
// check its timer. Returns 1 when any socket delivered something, so callers loop until every
// socket is empty.
int TrellServer::readOneBroadcastReply() {
    if (!ensureDiscoveryBuffer()) {
        TrellNetError("buffer allocation error");
        // Post-processing still runs when the buffer is missing, so the forwarding step of a cycle
        // is not held up.
        discoveryPostProcess();
        return 0;
    }
    int any = 0;
    auto receiveOne = [&](int s, int interface) {
        if (s < 0) return;
        sockaddr_in from;
        socklen_t size = sizeof from;
        memset(&from, 0, sizeof from);
        const ssize_t n = recvfrom(s, discovery_buffer_, (size_t)discovery_buffer_size_, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &size);
        if (n <= 0) return;
        any = 1;
        // What arrives on the sockets bound to any address belongs to the
        // interface whose subnet holds the sender.
        if (interface < 0) {
            // A zero sender address goes to interface 0. A sender outside every subnet also falls
            // back to 0.
            interface = from.sin_addr.s_addr == 0 ? 0 : findInterfaceForSubnet(from.sin_addr.s_addr);
            if (interface < 0) interface = 0;
        }
        processDiscoveryReply(interface, from, (int)n);
        // Only the bytes received are cleared, which leaves the whole buffer zeroed before the
        // next datagram is read into it.
        memset(discovery_buffer_, 0, (size_t)n);
    };
    receiveOne(broadcast_socket_, -1);
    receiveOne(listen_socket_, -1);
    // Per-interface sockets pass their own index, so their replies are later checked against that
    // interface's subnet.
    for (int i = 0; i < num_interfaces_; ++i) receiveOne(interfaces_[i].socket, i);
    discoveryPostProcess();
    return any;
}

// Decodes the header of the datagram already in discovery_buffer_ and dispatches on its id.
// Requests from other servers go to the server pool, node replies add or refresh devices, present
// messages are ignored, and other ids are only logged when verbose.
void TrellServer::processDiscoveryReply(int interface, const sockaddr_in& from, int length) {
    const uint8_t* data = discovery_buffer_;
    char a[INET_ADDRSTRLEN], b[INET_ADDRSTRLEN];
    MessageHeader h;
    // A length above the buffer size means the bytes cannot all be in the buffer, so such a
    // datagram is treated like one with no header.
    if (!data || length <= 0 || length > discovery_buffer_size_ || !decodeHeader(data, (size_t)length, h)) {
        static const char kNoHeader = 0;
        // The limiter is keyed by the address of a static byte belonging to this drop site alone.
        TrellNetLimitedLog(log_limiter_, &kNoHeader, nullptr,
                           "Dropped a datagram of %d bytes from %s: shorter than a message header\n", length,
                           addressText(from.sin_addr.s_addr, a, sizeof a));
        return;
    }
    const char* why = "";
    switch (h.id) {
    case kMsgDiscoveryRequest: {
        DiscoveryRequest r;
        if (!decodeDiscoveryRequest(data, (size_t)length, r, &why)) {
            static const char kSite = 0;
            TrellNetLimitedLog(log_limiter_, &kSite, why, "Dropped a discovery request of %d bytes from %s: %s\n",
                               length, addressText(from.sin_addr.s_addr, a, sizeof a), why);
            return;
        }
        // Requests carrying this server's own boot id are not logged, but they are still passed to
        // the pool.
        if (verbose_ && r.bootId != boot_id_) {
            TrellNetLog("Got an discovery announce on interface %s\n", addressText(from.sin_addr.s_addr, a, sizeof a));
            TrellNetLog("from another server: %s port %d message: %d size %d\n",
                        addressText(from.sin_addr.s_addr, b, sizeof b), ntohs(from.sin_port), (int)h.id, length);
        }
        server_pool_.addServerIfNeeded(r, from);
        return;
    }
    case kMsgDiscoveryReply: {
        DiscoveryReply info;
        if (!decodeDiscoveryReply(data, (size_t)length, info, &why)) {
            static const char kSite = 0;
            TrellNetLimitedLog(log_limiter_, &kSite, why, "Dropped a discovery reply of %d bytes from %s: %s\n",
                               length, addressText(from.sin_addr.s_addr, a, sizeof a), why);
            return;
        }
        // Replies from outside the receiving interface's subnet are dropped before they can create
        // or move a device.
        if (!replyAddressAccepted(interface, from.sin_addr.s_addr)) return;
        if (verbose_) {
            TrellNetLog(
                "Broadcast Cycle %d - Got an ack after %lld milliseconds from: %s manufacturer: %d name %s port %d "
                "size %d ",
                broadcast_count_, (long long)((SimpleTimer::now() - last_discovery_time_) / 1000),
                addressText(from.sin_addr.s_addr, a, sizeof a), (int)info.manufacturerId, info.name,
                (int)info.portField, (int)info.length);
            const bool known = interface >= 0 && interface < num_interfaces_;
            TrellNetLog("received on interface %s\n",
                        known ? addressText(interfaces_[interface].address.sin_addr.s_addr, b, sizeof b) : "-");
        }
        // The counter only moves for a known interface index. Forwarded replies have their count
        // restored afterwards by the caller.
        if (interface >= 0 && interface < num_interfaces_) ++interfaces_[interface].replies;
        addDeviceIfNeeded(data, from, length, interface, info);
        return;
    }
    case kMsgPresent:
        return;
    default:
        if (verbose_)
            TrellNetLog("Got an message on interface %s from another server: %s port %d message: %d size %d\n",
                        interface >= 0 && interface < num_interfaces_
                            ? addressText(interfaces_[interface].address.sin_addr.s_addr, a, sizeof a)
                            : "-",
                        addressText(from.sin_addr.s_addr, b, sizeof b), ntohs(from.sin_port), (int)h.id, length);
        return;
    }
}

// Lets a datagram that did not come through the sockets, such as one forwarded by another server,
// take the same path as a received one: it is copied into the discovery buffer, processed, then
// cleared again. Anything longer than the buffer is refused rather than cut short.
void TrellServer::processDatagram(int interface, const sockaddr_in& from, const uint8_t* data, int length) {
    if (!data || length <= 0 || !ensureDiscoveryBuffer()) return;
    if (length > discovery_buffer_size_) {
        TrellNetLog("Dropped a datagram of %d bytes: longer than the discovery buffer\n", length);
        return;
    }
    memcpy(discovery_buffer_, data, (size_t)length);
    processDiscoveryReply(interface, from, length);
    memset(discovery_buffer_, 0, (size_t)length);
}

// A device is identified by the pair of device id and manufacturer id. Its address plays no part,
// so a node that moves keeps its slot.
int TrellServer::findDevice(const DiscoveryReply& info) const {
    return findDeviceByIds(info.deviceId, info.manufacturerId);
}

// Returns 1 when both ids match, 0 otherwise.
int TrellServer::compareDevice(const DiscoveryReply& reply, const DiscoveryReply& other) {
    return reply.deviceId == other.deviceId && reply.manufacturerId == other.manufacturerId ? 1 : 0;
}

// Gives the caller its own heap copy of the reply, which the device then keeps. Returns null for
// empty input or a failed allocation.
uint8_t* TrellServer::duplicateDevice(const uint8_t* reply, int length) {
    if (!reply || length <= 0) return nullptr;
    uint8_t* copy = static_cast<uint8_t*>(malloc((size_t)length));
    if (copy) memcpy(copy, reply, (size_t)length);
    return copy;
}

// Blocks for at least about one second: 100 rounds, each draining every socket and then sleeping
// 10 ms.
void TrellServer::readDiscoveryReply() {
    if (!sockets_ready_) return;
    for (int round = 0; round < 100; ++round) {
        while (readOneBroadcastReply()) {
        }
        TrellNetMillisecSleep(10);
    }
}

void TrellServer::broadcastPresentMessage() {
    uint8_t present[kPresentSize];
    // The present message carries frame_count_.
    encodePresent(frame_count_, present);
    broadcastMessage(present, kPresentSize, kMsgPresent);
}

// Returns the node index of the device matching the reply, or -1 when the device is new and cannot
// be stored. A new device gets a copy of the datagram and a fresh slot. A known device has its
// cycle, interface, pixel format and address refreshed.
int TrellServer::addDeviceIfNeeded(const uint8_t* reply, const sockaddr_in& from, int length, int interface,
                                   const DiscoveryReply& info) {
    char a[INET_ADDRSTRLEN];
    int node = findDevice(info);
    if (node < 0) {
        // With the table full, the drop is logged on the first occurrence and then once per 1000,
        // when the counter reads 0, 1000, 2000 and so on.
        if (num_devices_ >= kTrellMaxDevices) {
            if (table_full_reported_++ % 1000 == 0)
                TrellNetLog("Trell-Net Discovery node table full (%d nodes): reply of device id %u from %s dropped\n",
                            num_devices_, info.deviceId, addressText(from.sin_addr.s_addr, a, sizeof a));
            return -1;
        }
        uint8_t* copy = duplicateDevice(reply, length);
        if (!copy) return -1;
        devices_.emplace_back();
        // The new slot is zeroed, so every field that initDevice does not set starts at 0.
        memset(&devices_.back(), 0, sizeof(TrellDevice));
        node = num_devices_++;
        initDevice(node, copy, from, length, interface, info);
        checkExtensionMessages(node, reply, length);
        TrellNetLog("Trell-Net Discovery unknown device on address %s - device id %u from manufacturer %d\n",
                    addressText(from.sin_addr.s_addr, a, sizeof a), info.deviceId, (int)info.manufacturerId);
        return node;
    }
    TrellDevice& d = devices_[node];
    d.last_broadcast_reply_ = broadcast_count_;
    d.interface_index_ = interface;
    if (d.reply_) {
        // Only the pixel format bytes of the stored reply are compared and replaced. The rest of
        // the stored reply, including its size, stays as first received.
        if (memcmp(d.reply_ + kPixelFormatOffset, reply + kPixelFormatOffset, kPixelFormatSize) != 0) {
            memcpy(d.reply_ + kPixelFormatOffset, reply + kPixelFormatOffset, kPixelFormatSize);
            // The new format is taken into use, not only stored.
            d.reply_info_.samplingType = info.samplingType;
            memcpy(d.reply_info_.channels, info.channels, sizeof info.channels);
            d.reply_info_.width = info.width;
            d.reply_info_.height = info.height;
            d.sampling_type_ = (int)info.samplingType;
            setupPixelDatas(node);
            // An open connection is flagged to reconnect, and the pixel buffers are released so
            // they are rebuilt for the new format.
            if (d.socket_ != 0) d.reconnect_ = 1;
            releasePixelBuffers(node);
            // A spoofed reply can switch a node's format back and forth on every datagram.
            static const char kFormatChanged = 0;
            TrellNetLimitedLog(log_limiter_, &kFormatChanged, nullptr,
                               "Trell-Net device id %u has changed pixel format or resolution\n", info.deviceId);
        }
        checkExtensionMessages(node, reply, length);
    } else {
        // A known device with no stored reply, which the log names as coming from a mapping, takes
        // this reply as its first. If the copy cannot be allocated, the device is returned
        // unchanged.
        uint8_t* copy = duplicateDevice(reply, length);
        if (!copy) return node;
        d.reply_ = copy;
        d.reply_size_ = length;
        d.reply_info_ = info;
        // A zero source address keeps the address the device already has.
        if (from.sin_addr.s_addr != 0) d.address_ = from;
        checkExtensionMessages(node, reply, length);
        setupPixelDatas(node);
        TrellNetLog("Trell-Net Discovery device from mapping on address %s - device id %u from manufacturer %d\n",
                    addressText(from.sin_addr.s_addr, a, sizeof a), info.deviceId, (int)info.manufacturerId);
    }
    // A reply from a new nonzero address moves the device there. The change is only logged when
    // the new address is not one of this server's own interfaces.
    if (from.sin_addr.s_addr != 0 && from.sin_addr.s_addr != d.address_.sin_addr.s_addr) {
        static const char kAddressChanged = 0;
        if (findInterface(from.sin_addr.s_addr) < 0)
            TrellNetLimitedLog(log_limiter_, &kAddressChanged, nullptr,
                               "device changed address to %s - device id %u from manufacturer %d\n",
                               addressText(from.sin_addr.s_addr, a, sizeof a), info.deviceId,
                               (int)info.manufacturerId);
        d.address_ = from;
        // The connection goes to the old address: the next frame opens a new one.
        if (d.socket_ != 0) d.reconnect_ = 1;
    } else if (from.sin_addr.s_addr == 0 && ip_server_) {
        d.ip_state_ = d.address_.sin_addr.s_addr != 0 ? -2 : -1;
    }
    // first_seen_cycle_ is set once. A device stored while the count was still 0 gets it on its
    // next reply.
    if (d.first_seen_cycle_ == 0) d.first_seen_cycle_ = broadcast_count_;
    return node;
}

// Fills a freshly zeroed slot from the first reply. Ownership of copy passes to the device, and
// the device starts with one sampling window carrying its ids. ip_state_ is -1 when this server
// hands out addresses and the sender had none.
void TrellServer::initDevice(int node, uint8_t* copy, const sockaddr_in& from, int length, int interface,
                             const DiscoveryReply& info) {
    TrellDevice& d = devices_[node];
    d.ip_state_ = (ip_server_ && from.sin_addr.s_addr == 0) ? -1 : 0;
    d.address_ = from;
    d.reply_ = copy;
    d.reply_size_ = length;
    d.reply_info_ = info;
    d.sampling_type_ = (int)info.samplingType;
    d.geometry_2d_ = nullptr;
    // Bit 0 of the reply flags sets connect_per_frame_.
    d.connect_per_frame_ = info.flags & 1;
    d.num_windows_ = 1;
    d.horizontal_split_ = 1;
    d.interface_index_ = interface;
    d.windows_[0].setup.device_id = (int32_t)info.deviceId;
    d.windows_[0].setup.manufacturer_id = (int32_t)info.manufacturerId;
    initSamplingWindow(node, 0, 0);
    setupPixelDatas(node);
    d.last_broadcast_reply_ = broadcast_count_;
}

// Rebuilds the channel map from the reply's channel records. Each record with nonzero bits adds
// one entry. Types 1, 2 and 3 map to sources 0, 1 and 2, types 13 and 14 map to source 3 with
// white_mode_ 1 or 2, and any other type maps to 0.
void TrellServer::setupPixelDatas(int node) {
    TrellDevice* d = device(node);
    if (!d) return;
    d->white_mode_ = 0;
    d->num_channels_ = 0;
    memset(d->channel_map_, 0, sizeof d->channel_map_);
    int64_t sum = 0;
    // The bits of all records are summed. Records of 8, 8, 8 and 0 bits give 24 bits per pixel and
    // three map entries.
    for (const ChannelRecord& c : d->reply_info_.channels) {
        sum += c.bits;
        if (c.bits == 0) continue;
        int source = 0;
        switch (c.type) {
        case 1: source = 0; break;
        case 2: source = 1; break;
        case 3: source = 2; break;
        case 13: source = 3, d->white_mode_ = 1; break;
        case 14: source = 3, d->white_mode_ = 2; break;
        default: source = 0; break;
        }
        d->channel_map_[d->num_channels_++] = source;
    }
    // A sum of 0 or above 63 leaves bits_per_pixel_ at its previous value.
    if (sum >= 1 && sum <= 63) d->bits_per_pixel_ = (int)sum;
}

// An extension record may follow the main reply, starting at the reply's own length field. It is
// read only for samplingType 1, and only when a whole header fits before the end of the datagram.
void TrellServer::checkExtensionMessages(int node, const uint8_t* datagram, int length) {
    TrellDevice* d = device(node);
    if (!d || !d->reply_ || length <= 0) return;
    const uint32_t start = d->reply_info_.length;
    if (start < (uint32_t)length && d->reply_info_.samplingType == 1 && start + kHeaderSize <= (uint32_t)length) {
        const uint32_t recordLength = readU32(datagram + start);
        // For example, with a main length of 200 in a datagram of 300 bytes, the record starts at
        // offset 200. Its length must lie between 9 and kMaxRecordLength and its id must be
        // kMsg2DGeometry.
        if (readU32(datagram + start + 4) == kMsg2DGeometry && recordLength >= 9 && recordLength <= kMaxRecordLength)
            read2DMapping(node, datagram + start, length - (int)start);
    }
    // checkTrellForce runs for every reply, with or without a geometry.
    checkTrellForce(node, datagram, length);
}

// check2DGeometry validates the record and yields the point count. A heap block is then built with
// a header followed by count points, each read as x and y 32-bit values, 8 bytes apart, after
// kGeometryHeaderSize.
void TrellServer::read2DMapping(int node, const uint8_t* message, int length) {
    TrellDevice* d = device(node);
    if (!d || !message || length <= 0) return;
    uint32_t count = 0;
    const char* why = "";
    if (!check2DGeometry(message, (size_t)length, count, &why)) {
        static const char kSite = 0;
        TrellNetLimitedLog(log_limiter_, &kSite, why, "Dropped the 2d geometry of device id %u: %s\n",
                           d->reply_info_.deviceId, why);
        return;
    }
    const uint32_t messageLength = readU32(message);
    TrellNetLog("Received 2d geometry with %d pixels, message length %d\n", (int)count, (int)messageLength);
    Trell2DGeometry* g =
        static_cast<Trell2DGeometry*>(malloc(sizeof(Trell2DGeometry) + (size_t)count * sizeof(TrellPoint)));
    if (!g) return;
    g->length = messageLength;
    g->id = kMsg2DGeometry;
    g->count = count;
    TrellPoint* p = g->points();
    for (uint32_t i = 0; i < count; ++i) {
        p[i].x = readU32(message + kGeometryHeaderSize + 8 * i);
        p[i].y = readU32(message + kGeometryHeaderSize + 8 * i + 4);
    }
    // Replaces any earlier geometry, and the device owns the new block.
    free(d->geometry_2d_);
    d->geometry_2d_ = g;
    // Having a geometry switches the device to sampling type 1.
    d->sampling_type_ = 1;
    // The buffer is sized by the pixel count.
    releasePixelBuffers(node);
}

// Returns true when the sender address shares the receiving interface's subnet. With a 24-bit
// mask, a sender whose address differs from the interface's only in the last byte passes.
bool TrellServer::replyAddressAccepted(int interface, uint32_t address) {
    // Datagrams handed in from elsewhere (another server, a test) name no
    // interface of this server: they are taken as they are.
    if (interface < 0 || interface >= num_interfaces_ || address == 0) return true;
    const TrellInterface& i = interfaces_[interface];
    if ((address & i.mask) == (i.address.sin_addr.s_addr & i.mask)) return true;
    // Rejections are logged on the first one and then every 1000th, with the running total.
    if (rejected_replies_++ % 1000 == 0) {
        char a[INET_ADDRSTRLEN], b[INET_ADDRSTRLEN];
        TrellNetLog("Dropped a discovery reply from %s: outside the subnet of interface %s (%d dropped)\n",
                    addressText(address, a, sizeof a), addressText(i.address.sin_addr.s_addr, b, sizeof b),
                    rejected_replies_);
    }
    return false;
}

// Returns the first interface whose subnet holds the address, or -1. Interfaces with a zero mask
// are skipped, since they would match every address.
int TrellServer::findInterfaceForSubnet(uint32_t address) const {
    for (int k = 0; k < num_interfaces_; ++k) {
        const TrellInterface& i = interfaces_[k];
        if (i.mask && (address & i.mask) == (i.address.sin_addr.s_addr & i.mask)) return k;
    }
    return -1;
}

// -1 marks a device that needs an address chosen, and -2 one whose existing address must be
// announced again.
int TrellServer::devicesNeedIpAddresses() const {
    for (int i = 0; i < num_devices_; ++i)
        if (devices_[i].ip_state_ == -1 || devices_[i].ip_state_ == -2) return 1;
    return 0;
}

// Compares the address against every device's address, including devices that still hold 0.
int TrellServer::isIpAddressInUse(uint32_t address) const {
    for (int i = 0; i < num_devices_; ++i)
        if (devices_[i].address_.sin_addr.s_addr == address) return 1;
    return 0;
}

// Works in host byte order. It walks host numbers from first_host_number_ up to end_host_number_,
// end excluded, skipping the network, broadcast and own addresses and any address held by an
// interface or device. With a 24-bit mask, ~mask is 255, so host 0 and host 255 are skipped and
// the walk stops past 255. Returns the address in network order, or 0 when none is free.
uint32_t TrellServer::getNextFreeIpAddress(int interface) {
    if (interface < 0 || interface >= num_interfaces_) return 0;
    const TrellInterface& i = interfaces_[interface];
    const uint32_t mask = ntohl(i.mask);
    const uint32_t own = ntohl(i.address.sin_addr.s_addr);
    const uint32_t network = own & mask, broadcast = network | ~mask;
    for (uint32_t n = first_host_number_; n < end_host_number_; ++n) {
        if (n > ~mask) break;  // the subnet has no such host number
        const uint32_t candidate = network | n;
        if (candidate == network || candidate == broadcast || candidate == own) continue;
        if (findInterface(htonl(candidate)) >= 0 || isIpAddressInUse(htonl(candidate))) continue;
        return htonl(candidate);
    }
    return 0;
}

// Goes through the devices in table order. State -2 announces the stored address again, while
// state -1 first picks a new address on the device's interface. Both end in state 1.
void TrellServer::assignIpAddresses() {
    for (int k = 0; k < num_devices_; ++k) {
        TrellDevice& d = devices_[k];
        if (d.ip_state_ == -2) {
            broadcastAssignIpAddress(k);
            d.ip_state_ = 1;
        } else if (d.ip_state_ == -1) {
            const uint32_t address = getNextFreeIpAddress(d.interface_index_);
            // When no address is free the loop stops, leaving this device and all later ones in
            // their current state for a later cycle.
            if (address == 0) {
                TrellNetLog("Could not assign IP address!\n");
                return;
            }
            d.address_.sin_family = AF_INET;
            d.address_.sin_addr.s_addr = address;
            broadcastAssignIpAddress(k);
            d.ip_state_ = 1;
        }
    }
}

// Broadcasts the node's ids with its address, clears the used part of the shared buffer, and
// counts the assignment.
void TrellServer::broadcastAssignIpAddress(int node) {
    TrellDevice* d = device(node);
    if (!d || !ensureDiscoveryBuffer()) return;
    AssignAddress m;
    m.deviceId = getTrellNetDeviceID(node);
    m.manufacturerId = getTrellNetManufacturerID(node);
    m.address = d->address_.sin_addr.s_addr;
    encodeAssignAddress(m, discovery_buffer_);
    broadcastMessage(discovery_buffer_, kAssignAddressSize, kMsgAssignAddress);
    memset(discovery_buffer_, 0, kAssignAddressSize);
    ++d->assignment_count_;
    char a[INET_ADDRSTRLEN];
    TrellNetLog("assigned %s to device id %d from manufacturer %d\n", addressText(m.address, a, sizeof a),
                (int)m.deviceId, (int)m.manufacturerId);
}

// Runs once per discovery cycle, once discovery_forward_delay_ has passed since the request. It
// packs every device that replied in the current cycle into one message 1008 and hands it to the
// server pool for the other servers. Nothing is sent when no device replied or there are no other
// servers.
void TrellServer::discoveryPostProcess() {
    if (last_discovery_time_ == 0 || discovery_post_processed_) return;
    if (SimpleTimer::now() - last_discovery_time_ <= discovery_forward_delay_) return;
    discovery_post_processed_ = 1;
    int count = 0;
    uint64_t bytes = 0;
    for (int i = 0; i < num_devices_; ++i) {
        const TrellDevice& d = devices_[i];
        if (d.reply_ && d.reply_size_ > 0 && d.last_broadcast_reply_ == broadcast_count_) {
            ++count;
            bytes += (uint64_t)d.reply_size_;
        }
    }
    if (count == 0 || server_pool_.getNumServers() == 0) return;
    // The layout is a 16-byte head, a 4-byte size per device, a 20-byte entry per device (16 bytes
    // of sockaddr_in plus its interface's address), then the replies back to back. With replies of
    // 100 and 120 bytes, the sizes sit at 16 and 20, the entries at 24 and 44, the replies at 64
    // and 164, for a total of 284.
    const uint64_t total = kServerDiscoveryHead + 24ull * (uint64_t)count + bytes;
    // The count must fit the 16-bit field at offset 10, and the total must stay within
    // kServerMaxMessage, the largest length a receiver takes.
    if (count > 0xFFFF || total > kServerMaxMessage) {
        TrellNetLog("Broadcast Cycle %d - discovery update of %llu bytes not sent: too large\n", broadcast_count_,
                    (unsigned long long)total);
        return;
    }
    std::vector<uint8_t> m((size_t)total, 0);
    writeU32(&m[0], (uint32_t)total);
    writeU32(&m[4], kMsgServerUpdateDiscovery);
    writeU16(&m[8], 0xFFFF);
    writeU16(&m[10], (uint16_t)count);
    size_t k = 0, data = kServerDiscoveryHead + 24 * (size_t)count;
    for (int i = 0; i < num_devices_; ++i) {
        const TrellDevice& d = devices_[i];
        // This uses the same selection as the counting loop, so k ends equal to count and the
        // offsets agree with the total.
        if (!(d.reply_ && d.reply_size_ > 0 && d.last_broadcast_reply_ == broadcast_count_)) continue;
        writeU32(&m[kServerDiscoveryHead + 4 * k], (uint32_t)d.reply_size_);
        uint8_t* entry = &m[kServerDiscoveryHead + 4 * (size_t)count + 20 * k];
        memcpy(entry, &d.address_, 16);
        const uint32_t iface = d.interface_index_ >= 0 && d.interface_index_ < num_interfaces_
                                   ? interfaces_[d.interface_index_].address.sin_addr.s_addr
                                   : 0;
        memcpy(entry + 16, &iface, 4);
        memcpy(&m[data], d.reply_, (size_t)d.reply_size_);
        data += (size_t)d.reply_size_;
        ++k;
    }
    TrellNetLog("Broadcast Cycle %d - Updating Discovery for other servers, %d devices - %d bytes of datas to send, full "
                "message size %d\n",
                broadcast_count_, num_devices_, (int)bytes, (int)total);
    server_pool_.sendDiscoveryReplies(m.data(), (int)total);
}

// Unpacks message 1008 from another server, using the layout discoveryPostProcess writes.
// checkMessage bounds every count and size by the length before any offset is read.
void TrellServer::parseDiscoveryPostProcessFromAnotherServer(const uint8_t* m, uint32_t length) {
    const char* why = "";
    if (!TrellInterServerSynchronizer::checkMessage(m, length, &why) || readU32(m + 4) != kMsgServerUpdateDiscovery) {
        TrellNetLog("Dropped a discovery update from another server: %s\n", why);
        return;
    }
    const uint32_t n = readU16(m + 10);
    TrellNetLog("parseDiscoveryPostProcessFromAnotherServer, receiving %d messages\n", (int)n);
    size_t data = kServerDiscoveryHead + 24 * (size_t)n;
    char a[INET_ADDRSTRLEN];
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t size = readU32(m + kServerDiscoveryHead + 4 * k);
        const uint8_t* entry = m + kServerDiscoveryHead + 4 * n + 20 * k;
        const uint8_t* reply = m + data;
        data += size;
        sockaddr_in from;
        memcpy(&from, entry, 16);
        from.sin_family = AF_INET;
        uint32_t ifaceAddress;
        memcpy(&ifaceAddress, entry + 16, 4);
        // A reply at least as large as this server's buffer is skipped.
        if (size >= (uint32_t)discovery_buffer_size_ && discovery_buffer_size_ > 0) continue;
        // Only node replies are taken, and only for a subnet of this server: the
        // reply must pass the same checks as one received here.
        MessageHeader h;
        // Only node replies are taken. Requests or other ids in a forwarded block are dropped.
        if (!decodeHeader(reply, size, h) || h.id != kMsgDiscoveryReply) {
            TrellNetLog("Forwarded datagram %d dropped: not a node reply\n", (int)k);
            continue;
        }
        // The interface is taken from the sending server's interface address when that is also one
        // of this server's, and otherwise from the node's subnet. Without a match the reply is
        // dropped.
        int iface = findInterface(ifaceAddress);
        if (iface < 0 && from.sin_addr.s_addr != 0) iface = findInterfaceForSubnet(from.sin_addr.s_addr);
        if (iface < 0) {
            TrellNetLog("Forwarded reply %d from %s dropped: not on a subnet of this server\n", (int)k,
                        addressText(from.sin_addr.s_addr, a, sizeof a));
            continue;
        }
        TrellNetLog("Discovery reply %d from %s on interface %d\n", (int)k,
                    addressText(from.sin_addr.s_addr, a, sizeof a), iface);
        // The reply counts for no interface of this server: it arrived elsewhere.
        const int replies = interfaces_[iface].replies;
        processDatagram(iface, from, reply, (int)size);
        interfaces_[iface].replies = replies;
    }
}
