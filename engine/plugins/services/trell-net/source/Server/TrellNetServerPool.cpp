/*
 * Keeps a list of other servers learned from discovery requests, keyed by boot id, and decides
 * from it whether this server may assign addresses or stream. Discovery requests enter through
 * addServerIfNeeded, which refreshes a known entry through findAndUpdateServer or appends a new
 * one. Each sighting stamps last_seen with the owner's broadcast count, and removeClosedServers
 * later drops entries that have gone quiet. Messages are built here and handed to the
 * synchronizer. Until setOwner supplies owner_ and synchronizer_, most calls return early with -1,
 * 0 or false.
 */
#include "Server/TrellNetServerPool.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "Server/TrellInterServerSynchronizer.h"
#include "Server/TrellNetServer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

namespace {

// Writes into the caller's buffer and returns it; if the conversion fails the buffer holds "?", so
// log calls always get a terminated string.
const char* addressText(const sockaddr_in& a, char* text, size_t size) {
    if (!inet_ntop(AF_INET, &a.sin_addr, text, (socklen_t)size)) snprintf(text, size, "?");
    return text;
}

}  // namespace

// A server is alive when it is not closed and was seen within the last `cycles` broadcasts: at
// broadcast 10 with cycles 2, last_seen 8 passes and last_seen 7 fails. Without an owner nothing
// counts as alive.
bool TrellServerPool::alive(const TrellNetServer& s, int cycles) const {
    return !s.closed && owner_ && owner_->broadcastCount() - s.last_seen <= cycles;
}

// Linear scan returning the first match or -1; addServerIfNeeded looks up first, so one boot id
// gets one entry.
int TrellServerPool::findByBootId(uint64_t bootId) const {
    for (size_t i = 0; i < servers_.size(); ++i)
        if (servers_[i].boot_id == bootId) return (int)i;
    return -1;
}

int TrellServerPool::findAndUpdateServer(const DiscoveryRequest& r, const sockaddr_in& from) {
    const int index = findByBootId(r.bootId);
    // An unknown id that is this server's own yields kServerPoolSelf; any other unknown id yields
    // -1, which lets the caller add it.
    if (index < 0) return owner_ && r.bootId == owner_->bootId() ? kServerPoolSelf : -1;
    TrellNetServer& s = servers_[(size_t)index];
    // A new source IP is recorded before the same-system test, so that test also sees the address
    // this request came from.
    if (findAddressFromServer(index, from) < 0) addAddressToServer(index, from);
    testAndSetIsRunningOnTheSameSystem(index);
    ++s.request_count;
    s.last_seen = owner_ ? owner_->broadcastCount() : 0;
    // Flags and link port always follow the latest request; version and cycle keep the values from
    // the first request.
    s.flags = r.flags;
    s.link_port = r.serverPort;
    // Each sighting is a chance to resend a name message that is still due.
    sendPendingMessages(index);
    return index;
}

int TrellServerPool::addServerIfNeeded(const DiscoveryRequest& r, const sockaddr_in& from) {
    if (!owner_) return -1;
    // The self check comes first, so this server never lands in its own list.
    if (r.bootId == owner_->bootId()) return kServerPoolSelf;
    const int index = findAndUpdateServer(r, from);
    if (index >= 0) return index;
    char text[INET_ADDRSTRLEN];
    // Only servers on this server's own subnets take part in its decisions.
    if (owner_->findInterfaceForSubnet(from.sin_addr.s_addr) < 0) {
        // The counter is post-incremented, so the 1st, 101st, 201st… rejection is logged and the
        // rest are silent.
        if (foreign_reported_++ % 100 == 0)
            TrellNetLog("Ignored a Trell-Net server request from %s: not on a subnet of this server\n",
                        addressText(from, text, sizeof text));
        return -1;
    }
    if ((int)servers_.size() >= kTrellMaxServers) {
        if (full_reported_++ % 100 == 0)
            TrellNetLog("Trell-Net server pool full (%d servers): server %s ignored\n", kTrellMaxServers,
                        r.serverName);
        return -1;
    }
    TrellNetServer s;
    // Zeroing clears closed, same_system, has_name and the name buffers before the fields below
    // are filled.
    memset(&s, 0, sizeof s);
    TrellNetCopyText(s.server_name, sizeof s.server_name, r.serverName, sizeof r.serverName);
    s.boot_id = r.bootId;
    s.flags = r.flags;
    s.version = r.version;
    s.link_port = r.serverPort;
    s.cycle = r.cycle;
    s.addresses[0] = from;
    s.address_count = 1;
    s.last_seen = owner_->broadcastCount();
    // Marks the name message as due; it is first sent when this server's next request reaches
    // findAndUpdateServer.
    s.pending_messages = 1;
    servers_.push_back(s);
    testAndSetIsRunningOnTheSameSystem((int)servers_.size() - 1);
    TrellNetLog("Added new Trell-Net server %s\n", s.server_name);
    return (int)servers_.size() - 1;
}

// Compares only the IP and ignores the port; returns the slot within that server's addresses.
int TrellServerPool::findAddressFromServer(int index, const sockaddr_in& from) const {
    const TrellNetServer* s = getServer(index);
    if (!s) return -1;
    for (int k = 0; k < s->address_count; ++k)
        if (s->addresses[k].sin_addr.s_addr == from.sin_addr.s_addr) return k;
    return -1;
}

void TrellServerPool::addAddressToServer(int index, const sockaddr_in& from) {
    if (index < 0 || index >= getNumServers()) return;
    TrellNetServer& s = servers_[(size_t)index];
    // Once kTrellMaxServerAddresses slots are used, further addresses are not stored.
    if (s.address_count >= kTrellMaxServerAddresses) return;
    s.addresses[s.address_count++] = from;
    char text[INET_ADDRSTRLEN];
    TrellNetLog("Added Trell-Net address %s for server index %d\n", addressText(from, text, sizeof text), index);
}

// Sets same_system when any address is a local interface; nothing here ever resets it to 0.
void TrellServerPool::testAndSetIsRunningOnTheSameSystem(int index) {
    if (index < 0 || index >= getNumServers() || !owner_) return;
    TrellNetServer& s = servers_[(size_t)index];
    for (int k = 0; k < s.address_count; ++k)
        if (owner_->findInterface(s.addresses[k].sin_addr.s_addr) >= 0) s.same_system = 1;
}

bool TrellServerPool::sameBootTime(int index, uint64_t bootId) const {
    const TrellNetServer* s = getServer(index);
    return s && s->boot_id == bootId;
}

bool TrellServerPool::isKnownAddress(uint32_t address) const {
    for (const TrellNetServer& s : servers_) {
        if (s.closed) continue;
        for (int k = 0; k < s.address_count; ++k)
            if (s.addresses[k].sin_addr.s_addr == address) return true;
    }
    return false;
}

// The low bit of pending_messages means a name message is due. It is cleared only when the send
// returns 0, so after a failed send it stays due for the next sighting.
void TrellServerPool::sendPendingMessages(int index) {
    if (index < 0 || index >= getNumServers()) return;
    if ((servers_[(size_t)index].pending_messages & 1) == 0) return;
    if (sendServerNameMessage(index) == 0) --servers_[(size_t)index].pending_messages;
}

void TrellServerPool::nameNotDelivered(uint64_t bootId) {
    const int index = findByBootId(bootId);
    // Incrementing only from an even value keeps the count from piling up: 0 becomes 1, and 1
    // stays 1.
    if (index >= 0 && (servers_[(size_t)index].pending_messages & 1) == 0) ++servers_[(size_t)index].pending_messages;
}

// Layout: length at 0, type at 4, boot id at 8, server name at 16 (up to 31 bytes) and host name
// at 48 (up to 255 bytes). The zeroed tail terminates both names.
int TrellServerPool::sendServerNameMessage(int index) {
    if (!owner_ || !synchronizer_ || index < 0 || index >= getNumServers()) return -1;
    uint8_t m[kServerNameSize];
    memset(m, 0, sizeof m);
    writeU32(m, kServerNameSize);
    writeU32(m + 4, kMsgServerSetName);
    writeU64(m + 8, owner_->bootId());
    memcpy(m + 16, owner_->serverName(), strnlen(owner_->serverName(), 31));
    memcpy(m + 48, owner_->hostName(), strnlen(owner_->hostName(), 255));
    return synchronizer_->sendMessage(servers_[(size_t)index], m, sizeof m);
}

void TrellServerPool::removeClosedServers() {
    if (!owner_) return;
    char text[INET_ADDRSTRLEN];
    const int now = owner_->broadcastCount();
    for (TrellNetServer& s : servers_) {
        // Entries more than two broadcasts stale are marked closed: now 10 and last_seen 7 gives 3
        // > 2.
        if (!s.closed && now - s.last_seen > 2) {
            TrellNetLog("Trell-Net server %s on port %d did close, removing it %d - %d...\n",
                        addressText(s.addresses[0], text, sizeof text), (int)s.link_port, now, s.last_seen);
            s.closed = 1;
        }
    }
    // Compacts in place and keeps the order, so indices held by callers are invalid after this
    // returns.
    size_t kept = 0;
    for (size_t i = 0; i < servers_.size(); ++i) {
        if (servers_[i].closed) {
            TrellNetLog("Removing server %s\n", servers_[i].has_name ? servers_[i].host_name : "");
            continue;
        }
        if (kept != i) servers_[kept] = servers_[i];
        ++kept;
    }
    servers_.resize(kept);
}

bool TrellServerPool::canBeNetworkAddressServer() {
    if (!owner_) return false;
    // During the first three broadcasts it refuses, which leaves time to hear from the other
    // servers.
    if (owner_->broadcastCount() < 3) {
        TrellNetLog("It's too early to become a server\n");
        return false;
    }
    if (servers_.empty()) return true;
    char text[INET_ADDRSTRLEN];
    for (const TrellNetServer& s : servers_) {
        // A live server with flag bit 1 set blocks this one outright.
        if ((s.flags & 1) && alive(s, 2)) {
            if (owner_->verbose() >= 2)
                for (int k = 0; k < s.address_count; ++k)
                    TrellNetLog("Cannot be IP server, another Trell-Net server is alive (%d) %s\n", k,
                                addressText(s.addresses[k], text, sizeof text));
            return false;
        }
    }
    for (const TrellNetServer& s : servers_) {
        // A live server speaking a newer protocol version takes precedence.
        if (s.version > kProtocolVersion && alive(s, 2)) {
            TrellNetLog("Cannot be IP server, another server has an higher Trell-Net verion %s\n",
                        addressText(s.addresses[0], text, sizeof text));
            return false;
        }
    }
    for (const TrellNetServer& s : servers_) {
        // Among live servers on the same version, the lowest boot id wins. Servers on an older
        // version never block this one.
        if (s.version == kProtocolVersion && s.boot_id < owner_->bootId() && alive(s, 2)) {
            TrellNetLog("Cannot be IP server, another server started before me %s %llx - %llx\n",
                        addressText(s.addresses[0], text, sizeof text), (unsigned long long)s.boot_id,
                        (unsigned long long)owner_->bootId());
            return false;
        }
    }
    return true;
}

int TrellServerPool::setServerStatus(const uint8_t* message) {
    // Each inbound message carries the sender's boot id at offset 8; -1 means the sender is not in
    // the list.
    const int index = findByBootId(readU64(message + 8));
    if (index >= 0) memcpy(servers_[(size_t)index].status, message, kServerStatusSize);
    return index;
}

int TrellServerPool::setServerName(const uint8_t* message) {
    const int index = findByBootId(readU64(message + 8));
    if (index < 0) return -1;
    TrellNetServer& s = servers_[(size_t)index];
    memcpy(s.name_message, message, kServerNameSize);
    // The host name is copied from offset 48, where sendServerNameMessage puts it.
    TrellNetCopyText(s.host_name, sizeof s.host_name, message + 48, 256);
    s.has_name = 1;
    return index;
}

int TrellServerPool::closeServer(const uint8_t* message) {
    const int index = findByBootId(readU64(message + 8));
    // Only marks the entry; removeClosedServers takes it out later.
    if (index >= 0) servers_[(size_t)index].closed = 1;
    return index;
}

bool TrellServerPool::areOtherServersStreaming() const {
    if (!owner_) return false;
    for (const TrellNetServer& s : servers_)
        if ((s.flags & 4) && alive(s, 2) && s.boot_id < owner_->bootId()) return true;
    return false;
}

int TrellServerPool::sendStreamingState(int state) {
    int sum = 0;
    // The sum of the per-server results.
    for (int i = 0; i < getNumServers(); ++i) sum += sendStreamingState(i, state);
    return sum;
}

int TrellServerPool::sendStreamingState(int index, int state) {
    if (!synchronizer_ || index < 0 || index >= getNumServers()) return 0;
    return synchronizer_->sendSetStateMessage(servers_[(size_t)index], (uint32_t)state);
}

int TrellServerPool::sendDiscoveryReplies(const uint8_t* message, int length) {
    if (!synchronizer_) return 0;
    int sum = 0;
    for (const TrellNetServer& s : servers_)
        if (s.same_system && !s.closed) sum += synchronizer_->sendMessage(s, message, length);
    return sum;
}

int TrellServerPool::sendQuitMessage() {
    if (!synchronizer_ || !owner_) return 0;
    uint8_t m[kServerClosingSize];
    memset(m, 0, sizeof m);
    writeU32(m, kServerClosingSize);
    writeU32(m + 4, kMsgServerClosing);
    // The closing message carries only the header and this server's boot id.
    writeU64(m + 8, owner_->bootId());
    // What was still to go (and any answer awaited) no longer matters: this server is going.
    synchronizer_->dropOutgoing();
    int sum = 0;
    for (const TrellNetServer& s : servers_)
        if (!s.closed) sum += synchronizer_->sendMessage(s, m, sizeof m);
    // The servers are reached side by side; one out of reach is not waited for.
    synchronizer_->drainMessages(kServerClosingTimeUs);
    return sum;
}

int TrellServerPool::askServersStatus() {
    if (!synchronizer_) return 0;
    int sum = 0;
    for (const TrellNetServer& s : servers_) sum += synchronizer_->sendGetMessage(s, kMsgServerGetStatus);
    return sum;
}

int TrellServerPool::sendMapping(int index) {
    if (!synchronizer_ || index < 0 || index >= getNumServers()) return 0;
    return synchronizer_->sendMapping(servers_[(size_t)index]);
}

void TrellServerPool::addNotification(TrellNotificationCallback callback, const TrellNotificationHeader& header) {
    // Without a synchronizer the notification is dropped.
    if (synchronizer_) synchronizer_->addNotification(callback, header);
}
