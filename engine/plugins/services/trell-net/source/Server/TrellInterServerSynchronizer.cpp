/*
 * Exchanges length-prefixed binary messages with peer servers over non-blocking TCP. Outgoing
 * messages are queued per peer boot id in channels. On each call of advanceOutgoing, a channel
 * steps a little further through connecting, sending and waiting for a status answer. Incoming
 * connections are accepted one at a time on the listening sockets, read with readStep, checked by
 * checkMessage and handled by processMessage, which may reply on the same socket and then calls
 * the registered notifications. idleMessages drives both directions. Mapping messages are encoded
 * from, and decoded into, the server's devices, templates and interfaces.
 */
#include "Server/TrellInterServerSynchronizer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Server/TrellNetMappingFile.h"
#include "Server/TrellNetProtocol.h"
#include "Server/TrellNetServer.h"
#include "Server/time/SimpleTimer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

namespace {

// Stores the reason when a slot was given and returns false, so a check can return fail(...) in
// one expression.
bool fail(const char** why, const char* text) {
    if (why) *why = text;
    return false;
}

// Caps on what one message may carry, far above any real installation.
constexpr uint32_t kMaxMappingDevices = kTrellMaxDevices * kTrellMaxWindows;
constexpr uint32_t kMaxMappingTemplates = 1024;
constexpr uint32_t kMaxMappingInterfaces = kTrellMaxDevices;
constexpr uint32_t kMaxForwardedReplies = kTrellMaxDevices;

// The field's 32 unsigned bits read back as a signed value.
int32_t readI32(const uint8_t* p) { return (int32_t)readU32(p); }

}  // namespace

// Room for an 8-byte header; readStep grows the buffer to the length each message announces.
TrellInterServerSynchronizer::TrellInterServerSynchronizer() { accepted_.buffer.resize(8); }

// A socket value of 0 means no connection throughout this class, so those are not closed.
TrellInterServerSynchronizer::~TrellInterServerSynchronizer() {
    closeListening();
    if (accepted_.socket) close(accepted_.socket);
    for (Channel& c : channels_)
        if (c.connection.socket) close(c.connection.socket);
}

void TrellInterServerSynchronizer::closeListening() {
    for (int i = 0; i < num_listen_; ++i) close(listen_sockets_[i]);
    num_listen_ = 0;
    listening_ = false;
}

// Binds one listening socket per interface of the server, all on listen_port_. When any bind
// fails, every socket of that attempt is closed and the whole set is tried again one port lower,
// up to ten attempts: starting at port P, the tries use P down to P - 9. Failing to create a
// socket or to listen on one gives up at once, leaving nothing listening.
void TrellInterServerSynchronizer::initSocket(TrellServer* server) {
    server_ = server;
    if (!server || server->numInterfaces() == 0) {
        TrellNetLog("synchonizer initSocket: no private interface to listen on\n");
        return;
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        bool ok = true;
        for (int i = 0; i < server->numInterfaces() && ok; ++i) {
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            if (s < 0) {
                TrellNetError("synchonizer initSocket socket");
                closeListening();
                return;
            }
            TrellServer::SetSocketNonBlocking(s);
            fcntl(s, F_SETFD, FD_CLOEXEC);
            sockaddr_in a = server->interfaceAt(i).address;
            a.sin_port = htons((uint16_t)listen_port_);
            if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                close(s);
                ok = false;
                break;
            }
            if (listen(s, 5) != 0) {
                TrellNetError("synchonizer initSocket listen");
                close(s);
                closeListening();
                return;
            }
            listen_sockets_[num_listen_++] = s;
        }
        if (ok) {
            listening_ = true;
            TrellNetLog("Server is listening to connection on port %d\n", listen_port_);
            return;
        }
        // Sockets this attempt had already bound are closed, so the next attempt binds every
        // interface again on the new port.
        closeListening();
        --listen_port_;
    }
    TrellNetError("synchonizer initSocket bind");
}

// Closes the channel's socket and returns it to Idle; its queue stays, so the next startExchange
// takes the following message.
void TrellInterServerSynchronizer::endExchange(Channel& c) {
    if (c.connection.socket) {
        TrellNetLog("Closing Server Connection %d\n", c.connection.socket);
        close(c.connection.socket);
    }
    c.connection.socket = 0;
    c.connection.header_read = false;
    c.stage = Stage::Idle;
}

void TrellInterServerSynchronizer::closeServerConnection() {
    for (Channel& c : channels_) endExchange(c);
}

bool TrellInterServerSynchronizer::isServerConnectionOpen() const {
    for (const Channel& c : channels_)
        if (c.connection.socket) return true;
    return false;
}

// The total over all channels of messages still waiting; a message being exchanged has already
// left its queue.
int TrellInterServerSynchronizer::queuedMessages() const {
    int n = 0;
    for (const Channel& c : channels_) n += (int)c.queue.size();
    return n;
}

namespace {

// Messages the receiver answers with its status (1001); the others end with the send.
bool expectsAnswer(uint32_t id) { return id != kMsgServerClosing && id != kMsgServerStatus; }

}  // namespace

// Queues a copy of one message for another server and advances sending at once. It returns 0 when
// the message is queued, and -1 when the server is marked closed. It returns -3 when there is no
// address, the port is outside 1..65535, there is no data or the length is not positive, and -2
// when that server's channel already holds kServerMaxQueued messages.
int TrellInterServerSynchronizer::sendMessage(const TrellNetServer& other, const uint8_t* data, int length) {
    const uint32_t id = length >= 9 ? readU32(data + 4) : 0;
    if (other.closed) {
        // Said as a failure: the caller may take a message it believes sent as handled.
        TrellNetLog("Error -> Could not send message %d - %s, error %d\n", (int)id, message2text(id), -1);
        return -1;
    }
    if (other.address_count < 1 || other.link_port == 0 || other.link_port > 65535 || !data || length <= 0) {
        TrellNetLog("Error -> Could not send message %d - %s, error %d\n", (int)id, message2text(id), -3);
        return -3;
    }
    // One channel per boot id, so messages to the same server go out one at a time and in queue
    // order.
    Channel* channel = nullptr;
    for (Channel& c : channels_)
        if (c.boot_id == other.boot_id) channel = &c;
    if (!channel) {
        channels_.emplace_back();
        channel = &channels_.back();
        channel->boot_id = other.boot_id;
        channel->connection.buffer.resize(8);
    }
    if ((int)channel->queue.size() >= kServerMaxQueued) {
        // Logged on the first refusal and then on every hundredth, so a stuck peer cannot flood
        // the log.
        if (queue_full_reported_++ % 100 == 0) {
            const int64_t now = SimpleTimer::now();
            TrellNetLog("TrellInterServerSynchronizer::sendMessage socket already open %d will close soon timeout : %d - "
                        "time : %d - time to timeout %d\n",
                        channel->connection.socket, (int)(channel->deadline / 1000000), (int)(now / 1000000),
                        (int)((channel->deadline - now) / 1000000));
            TrellNetLog("Error -> Could not send message %d - %s, error %d\n", (int)id, message2text(id), -2);
        }
        return -2;
    }
    Outgoing m;
    // Only the server's first address is used.
    m.to = other.addresses[0];
    m.to.sin_family = AF_INET;
    m.to.sin_port = htons((uint16_t)other.link_port);
    m.id = id;
    m.bytes.assign(data, data + length);
    channel->queue.push_back(std::move(m));
    advanceOutgoing();
    return 0;
}

// Gives each channel up to four exchanges per call. An idle channel first takes its next message
// through startExchange. A false from either call means the channel must wait, and ends its turn.
// Afterwards, channels with nothing under way and nothing queued are removed, so a later message
// to that server starts a fresh channel.
void TrellInterServerSynchronizer::advanceOutgoing() {
    // A message queued while an answer is being handled waits for the next step.
    if (advancing_) return;
    // Set for the whole pass, so a reentrant call through sendMessage returns at once instead of
    // stepping channels while they are being stepped.
    advancing_ = true;
    for (size_t i = 0; i < channels_.size(); ++i) {
        // Bounded: a long queue costs a few system calls a frame.
        for (int exchanges = 0; exchanges < 4; ++exchanges) {
            // Looked up again on every pass by index rather than held across passes, as handling
            // an answer may add a channel and move the vector's elements.
            Channel& c = channels_[i];
            if (c.stage == Stage::Idle && !startExchange(c)) break;
            if (!stepExchange(channels_[i])) break;
        }
    }
    // Removal comes after the loop, so indexes stay valid while channels are being stepped.
    channels_.erase(std::remove_if(channels_.begin(), channels_.end(),
                                   [](const Channel& c) { return c.stage == Stage::Idle && c.queue.empty(); }),
                    channels_.end());
    advancing_ = false;
}

// Takes queued messages in order until one gets a connection under way. Messages whose server is
// gone or closed are dropped silently; those whose socket or connect fails are reported through
// failExchange and dropped. It returns true with the channel in Connecting and a deadline
// kServerConnectTimeoutUs ahead, or false once the queue is empty.
bool TrellInterServerSynchronizer::startExchange(Channel& c) {
    while (!c.queue.empty()) {
        c.current = std::move(c.queue.front());
        c.queue.pop_front();
        // A server that closed (or went silent) since the message was queued gets nothing.
        if (server_) {
            const TrellServerPool& pool = server_->getServerPool();
            const TrellNetServer* other = pool.getServer(pool.findByBootId(c.boot_id));
            if (!other || other->closed) continue;
        }
        int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // A descriptor of 0 would read as no connection everywhere, so it is moved to the lowest
        // free number of at least 1.
        if (s == 0) {
            // 0 stands for "no connection".
            const int moved = fcntl(s, F_DUPFD_CLOEXEC, 1);
            close(s);
            s = moved;
            if (s >= 0) TrellServer::SetSocketNonBlocking(s);
        }
        if (s < 0) {
            TrellNetError("synchonizer socket");
            failExchange(c, -3);
            continue;
        }
        const int one = 1;
        const timeval five{5, 0};
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        setsockopt(s, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &five, sizeof five);
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &five, sizeof five);
        char text[INET_ADDRSTRLEN];
        TrellNetLog("synchonizer Open Connection %d with %s port %d\n", s,
                    addressText(c.current.to.sin_addr.s_addr, text, sizeof text), (int)ntohs(c.current.to.sin_port));
        c.connection.socket = s;
        c.connection.header_read = false;
        c.sent = 0;
        // A non-blocking connect normally reports EINPROGRESS; only other errors fail here, and
        // the outcome of a pending connect is settled by polling in stepExchange.
        if (connect(s, reinterpret_cast<const sockaddr*>(&c.current.to), sizeof c.current.to) != 0 &&
            errno != EINPROGRESS) {
            const int error = errno;
            TrellNetLog("connectWithTimeout to %s failed %d %d\n", text, -1, error);
            TrellNetError("connectWithTimeout", error);
            failExchange(c, -3);
            continue;
        }
        c.stage = Stage::Connecting;
        c.deadline = SimpleTimer::now() + kServerConnectTimeoutUs;
        return true;
    }
    return false;
}

// Advances one exchange as far as it can without waiting. It returns false while the channel must
// wait: the connect is not yet writable, the send buffer is full, the answer is incomplete, or the
// message was just sent and now needs an answer. It returns true exactly when the exchange has
// ended and the channel is Idle again, so the caller may start the next message.
bool TrellInterServerSynchronizer::stepExchange(Channel& c) {
    char text[INET_ADDRSTRLEN];
    addressText(c.current.to.sin_addr.s_addr, text, sizeof text);
    const int64_t now = SimpleTimer::now();
    Connection& link = c.connection;
    if (c.stage == Stage::Connecting) {
        pollfd p{link.socket, POLLOUT, 0};
        const int ready = poll(&p, 1, 0);
        // Time since the connect began, recovered from the deadline that was set to the start plus
        // kServerConnectTimeoutUs.
        const double ms = (double)(now - (c.deadline - kServerConnectTimeoutUs)) / 1000.0;
        if (ready <= 0) {
            if (now < c.deadline) return false;
            TrellNetLog("connectWithTimeout to %s TIMED OUT after %09.3f ms <====\n", text, ms);
            failExchange(c, -3);
            return true;
        }
        int soError = -1;
        socklen_t size = sizeof soError;
        // A socket that polls writable has finished connecting; SO_ERROR tells success from
        // refusal.
        if (getsockopt(link.socket, SOL_SOCKET, SO_ERROR, &soError, &size) != 0 || soError != 0) {
            TrellNetLog("connectWithTimeout to %s FAILED after %09.3f ms <====\n", text, ms);
            failExchange(c, -3);
            return true;
        }
        TrellNetLog("connectWithTimeout to %s suceed after %09.3f ms\n", text, ms);
        c.stage = Stage::Sending;
        c.deadline = now + kServerSendTimeoutUs;
    }
    if (c.stage == Stage::Sending) {
        const std::vector<uint8_t>& bytes = c.current.bytes;
        // c.sent keeps the position across calls, so a partial send resumes where it stopped.
        while (c.sent < bytes.size()) {
            const ssize_t n = send(link.socket, bytes.data() + c.sent, bytes.size() - c.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c.sent += (size_t)n;
                continue;
            }
            // A full send buffer is retried on later calls until the send deadline passes, then
            // the message fails with -EAGAIN.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (SimpleTimer::now() < c.deadline) return false;
                failExchange(c, -EAGAIN);
                return true;
            }
            failExchange(c, n < 0 ? -errno : -1);
            return true;
        }
        if (server_ && server_->verbose())
            TrellNetLog("Sent message %d - %s\n", (int)c.current.id, message2text(c.current.id));
        // Closing and status messages get no answer, so their exchange ends once the bytes are
        // out.
        if (!expectsAnswer(c.current.id)) {
            endExchange(c);
            return true;
        }
        c.stage = Stage::Answer;
        // The connection's deadline is the one the answer check below reads.
        link.deadline = c.deadline = SimpleTimer::now() + kServerMessageTimeoutUs;
        return false;
    }
    // Waiting for the answer.
    if (SimpleTimer::now() > link.deadline) {
        TrellNetLog("Closing connection %d on timeout\n", link.socket);
        endExchange(c);
        return true;
    }
    const int r = readStep(link, "answer");
    if (r == 0) return false;
    const char* why = "broken answer";
    const uint32_t length = link.length;
    // Cleared whatever the outcome, so the next read on this connection starts with a header.
    link.header_read = false;
    if (r < 0 || !checkMessage(link.buffer.data(), length, &why)) {
        dropConnection(link, why);
        // dropConnection handles only the socket, so the channel is returned to Idle here.
        c.stage = Stage::Idle;
        return true;
    }
    // The answer is copied out before the exchange ends and before processMessage runs on it.
    const std::vector<uint8_t> answer(link.buffer.begin(), link.buffer.begin() + length);
    endExchange(c);
    processMessage(answer.data(), length, readU32(answer.data() + 4));
    return true;
}

// Logs the error code, which is -3 for connect failures and negative errno values for send
// failures, then ends the exchange; the message is not queued again.
void TrellInterServerSynchronizer::failExchange(Channel& c, int error) {
    TrellNetLog("Error -> Could not send message %d - %s, error %d\n", (int)c.current.id, message2text(c.current.id),
                error);
    endExchange(c);
    // A name message that did not get through is sent again with the server's next request.
    if (c.current.id == kMsgServerSetName && server_) server_->getServerPool().nameNotDelivered(c.boot_id);
}

// Closes every exchange under way and discards all queued messages.
void TrellInterServerSynchronizer::dropOutgoing() {
    closeServerConnection();
    channels_.clear();
}

// Polls in rounds with 10 ms pauses until nothing is outgoing or maxUs microseconds have passed;
// for example, maxUs 50000 leaves room for at most about five pauses.
void TrellInterServerSynchronizer::drainMessages(int64_t maxUs) {
    const int64_t end = SimpleTimer::now() + maxUs;
    while (hasOutgoing() && SimpleTimer::now() < end) {
        idleMessages();
        if (hasOutgoing()) TrellNetMillisecSleep(10);
    }
}

// A header-only message: the length 8 followed by the id.
int TrellInterServerSynchronizer::sendGetMessage(const TrellNetServer& other, uint32_t id) {
    uint8_t m[8];
    writeU32(m, 8);
    writeU32(m + 4, id);
    return sendMessage(other, m, 8);
}

// The state goes at byte 8; the rest of the kServerSetStateSize bytes stay zero.
int TrellInterServerSynchronizer::sendSetStateMessage(const TrellNetServer& other, uint32_t state) {
    uint8_t m[kServerSetStateSize] = {};
    writeU32(m, kServerSetStateSize);
    writeU32(m + 4, kMsgServerSetState);
    writeU32(m + 8, state);
    return sendMessage(other, m, sizeof m);
}

// Unknown ids give an empty string, so the log lines stay well formed.
const char* TrellInterServerSynchronizer::message2text(uint32_t id) {
    switch (id) {
    case kMsgServerGetStatus: return "message_server_get_status";
    case kMsgServerStatus: return "message_server_status_informations";
    case kMsgServerGetUsedDevices: return "message_server_get_used_devices";
    case kMsgServerUsedDevices: return "message_server_used_devices_informations";
    case kMsgServerSetState: return "message_server_set_state";
    case kMsgServerSetMapping: return "message_server_set_mapping";
    case kMsgServerSetName: return "message_server_set_server_name";
    case kMsgServerClosing: return "message_server_is_closing";
    case kMsgServerUpdateDiscovery: return "message_server_update_discovery";
    default: return "";
    }
}

// Fixed-size kinds get their exact size, mapping and discovery updates get up to
// kServerMaxMessage, and any other id gets up to 1024 bytes.
uint32_t TrellInterServerSynchronizer::maxLength(uint32_t id) {
    switch (id) {
    case kMsgServerGetStatus: return 8;
    case kMsgServerStatus: return kServerStatusSize;
    case kMsgServerSetState: return kServerSetStateSize;
    case kMsgServerSetName: return kServerNameSize;
    case kMsgServerClosing: return kServerClosingSize;
    case kMsgServerSetMapping:
    case kMsgServerUpdateDiscovery: return kServerMaxMessage;
    default: return 1024;
    }
}

// Checks in layers: the length field must equal the bytes given and stay within maxLength for the
// id, and fixed-size kinds must match their size exactly. For a mapping, the table counts must fit
// the length. For a discovery update, the header, a 24-byte entry per forwarded reply and the
// reply sizes must add up to exactly the length.
bool TrellInterServerSynchronizer::checkMessage(const uint8_t* data, uint32_t length, const char** why) {
    if (!data || length < 8) return fail(why, "shorter than a header");
    if (readU32(data) != length) return fail(why, "length field differs from the bytes");
    const uint32_t id = readU32(data + 4);
    if (length > maxLength(id)) return fail(why, "longer than its kind allows");
    switch (id) {
    case kMsgServerGetStatus:
    case kMsgServerStatus:
    case kMsgServerSetState:
    case kMsgServerSetName:
    case kMsgServerClosing:
        if (length != maxLength(id)) return fail(why, "wrong length for its kind");
        return true;
    case kMsgServerSetMapping: {
        if (length < (uint32_t)kServerMappingHead) return fail(why, "mapping shorter than its head");
        // Device, template and interface counts sit at bytes 8, 12 and 28; each is capped before
        // use, so a short message cannot claim huge tables.
        const uint64_t d = readU32(data + 8), t = readU32(data + 12), i = readU32(data + 28);
        if (d > kMaxMappingDevices || t > kMaxMappingTemplates || i > kMaxMappingInterfaces)
            return fail(why, "mapping counts too large");
        const uint64_t need = kServerMappingHead + kServerDeviceRecord * d + kServerTemplateRecord * t +
                              (uint64_t)kServerInterfaceRecord * i;
        if (need > length) return fail(why, "mapping counts do not fit its length");
        return true;
    }
    case kMsgServerUpdateDiscovery: {
        if (length < (uint32_t)kServerDiscoveryHead) return fail(why, "discovery update shorter than its head");
        if (readU16(data + 8) != 0xFFFF) return fail(why, "discovery update without its marker");
        const uint32_t n = readU16(data + 10);
        if (n > kMaxForwardedReplies) return fail(why, "too many forwarded replies");
        // Example: 2 forwarded replies of sizes 100 and 50 need kServerDiscoveryHead + 48 + 150
        // bytes in all.
        uint64_t need = kServerDiscoveryHead + 24ull * n;
        if (need > length) return fail(why, "forwarded reply table does not fit");
        // The check above guarantees at least 24 n table bytes, so these n 4-byte sizes lie inside
        // the message.
        for (uint32_t k = 0; k < n; ++k) need += readU32(data + kServerDiscoveryHead + 4 * k);
        if (need != length) return fail(why, "forwarded reply sizes do not add up to its length");
        return true;
    }
    // Any other kind needs only to pass the header checks.
    default: return true;
    }
}

// A connection that is already closed is ignored, so each one is counted and logged at most once.
void TrellInterServerSynchronizer::dropConnection(Connection& c, const char* why) {
    if (!c.socket) return;
    ++dropped_messages_;
    TrellNetLog("Dropping server connection %d: %s\n", c.socket, why);
    close(c.socket);
    c.socket = 0;
    c.header_read = false;
    c.received = c.length = 0;
}

// Reads one message in pieces without blocking. It returns 1 when c.length bytes are in c.buffer,
// 0 when more must arrive, and -1 when the peer has closed or an error occurs. It also returns -1
// when the header announces under 8 bytes or more than maxLength allows for its id. The header is
// taken only once all 8 of its bytes are waiting; the body may arrive over many calls, with
// c.received marking progress.
int TrellInterServerSynchronizer::readStep(Connection& c, const char* side) {
    if (!c.header_read) {
        int waiting = 0;
        if (ioctl(c.socket, FIONREAD, &waiting) != 0) return -1;
        if (waiting < 8) {
            uint8_t probe;
            // With fewer than 8 bytes waiting, a one-byte peek tells a closed peer (0) from one
            // that has not sent yet.
            const ssize_t n = recv(c.socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return -1;
            return 0;
        }
        uint8_t head[8];
        if (recv(c.socket, head, 8, MSG_DONTWAIT) != 8) return -1;
        const uint32_t length = readU32(head), id = readU32(head + 4);
        if (length < 8 || length > maxLength(id)) {
            TrellNetLog("%s message %u announces %u bytes: refused\n", side, id, length);
            return -1;
        }
        // The buffer only grows, and a failed allocation refuses the message instead of
        // propagating.
        if (c.buffer.size() < length) {
            try {
                c.buffer.resize(length);
            } catch (...) {
                return -1;
            }
        }
        memcpy(c.buffer.data(), head, 8);
        c.length = length;
        c.received = 8;
        c.header_read = true;
        if (&c == &accepted_) TrellNetLog("accepted message header %d from %d length %d\n", (int)id, c.socket, (int)length);
    }
    while (c.received < c.length) {
        const ssize_t n = recv(c.socket, c.buffer.data() + c.received, c.length - c.received, MSG_DONTWAIT);
        if (n > 0) {
            c.received += (uint32_t)n;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
        return -1;
    }
    return 1;
}

// Closed servers are removed first, so startExchange drops messages to them. Outgoing exchanges
// are stepped before incoming connections.
void TrellInterServerSynchronizer::idleMessages() {
    if (server_) server_->getServerPool().removeClosedServers();
    idleConnectedSockets();
    idleListeningSockets();
}

void TrellInterServerSynchronizer::idleConnectedSockets() { advanceOutgoing(); }

// A peer is accepted only from a subnet of one of this server's interfaces and at an address the
// server pool knows.
bool TrellInterServerSynchronizer::acceptFrom(const sockaddr_in& peer) const {
    if (!server_) return false;
    return server_->findInterfaceForSubnet(peer.sin_addr.s_addr) >= 0 &&
           server_->getServerPool().isKnownAddress(peer.sin_addr.s_addr);
}

// Handles one incoming connection at a time. A new one is accepted only when none is open, from
// the first listening socket with one waiting. That connection must deliver one whole message
// within kServerMessageTimeoutUs of being accepted. The message is then checked, handled, answered
// where processMessage replies, and the connection is closed.
void TrellInterServerSynchronizer::idleListeningSockets() {
    char text[INET_ADDRSTRLEN];
    if (accepted_.socket && SimpleTimer::now() > accepted_.deadline) dropConnection(accepted_, "message not complete in time");
    if (!accepted_.socket) {
        for (int i = 0; i < num_listen_ && !accepted_.socket; ++i) {
            sockaddr_in peer;
            socklen_t size = sizeof peer;
            memset(&peer, 0, sizeof peer);
            const int s = accept4(listen_sockets_[i], reinterpret_cast<sockaddr*>(&peer), &size,
                                  SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (s < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    TrellNetError("idleListeningSockets accept error");
                continue;
            }
            if (!acceptFrom(peer)) {
                // Refusals are logged on the first and then on every hundredth.
                if (refused_connections_++ % 100 == 0)
                    TrellNetLog("Refused a server connection from %s: not a known Trell-Net server\n",
                                addressText(peer.sin_addr.s_addr, text, sizeof text));
                close(s);
                continue;
            }
            int fd = s;
            // Descriptor 0 stands for no connection, so it is moved to a number of at least 1.
            if (fd == 0) {
                fd = fcntl(s, F_DUPFD_CLOEXEC, 1);
                close(s);
                if (fd < 0) continue;
            }
            accepted_.socket = fd;
            accepted_.header_read = false;
            accepted_.deadline = SimpleTimer::now() + kServerMessageTimeoutUs;
            TrellNetLog("accepted connection %d\n", fd);
        }
        if (!accepted_.socket) return;
    }
    const int r = readStep(accepted_, "received");
    if (r < 0) {
        dropConnection(accepted_, "broken or refused message");
        return;
    }
    if (r == 0) return;
    const uint32_t length = accepted_.length;
    accepted_.header_read = false;
    const char* why = "";
    if (!checkMessage(accepted_.buffer.data(), length, &why)) {
        dropConnection(accepted_, why);
        return;
    }
    TrellNetLog("received message boddy %d from %d header length %d\n", (int)readU32(accepted_.buffer.data() + 4),
                accepted_.socket, (int)length);
    // Handled from a copy of exactly length bytes, since the connection's buffer may be larger
    // than the message.
    const std::vector<uint8_t> message(accepted_.buffer.begin(), accepted_.buffer.begin() + length);
    processMessage(message.data(), length, readU32(message.data() + 4));
    if (accepted_.socket) {
        TrellNetLog("Closing Accept Connection %d\n", accepted_.socket);
        int left = 0;
        // Bytes still unread after the one message are only logged; the connection carries a
        // single message.
        if (ioctl(accepted_.socket, FIONREAD, &left) == 0 && left > 0)
            TrellNetLog("Socket not empty on shutdown.... %d %d\n", accepted_.socket, left);
        shutdown(accepted_.socket, SHUT_RDWR);
        close(accepted_.socket);
        accepted_.socket = 0;
    }
}

// Dispatches one checked message by id. Requests to get status, set state, set a mapping, set a
// name or update discovery are answered with this server's status. That answer goes only over an
// accepted connection. value holds the pool's result for status, name and closing messages, and -1
// otherwise; it is passed to every matching notification.
void TrellInterServerSynchronizer::processMessage(const uint8_t* m, uint32_t length, uint32_t id) {
    TrellNetLog("Received message %d - %s\n", (int)id, message2text(id));
    int value = -1;
    TrellServerPool* pool = server_ ? &server_->getServerPool() : nullptr;
    switch (id) {
    case kMsgServerGetStatus: sendReplyWithStatusInformation(); break;
    case kMsgServerStatus:
        value = pool ? pool->setServerStatus(m) : -1;
        if (value < 0) TrellNetLog("Could not store server status\n");
        break;
    case kMsgServerSetState:
        if (server_) server_->allowStreaming((int)readU32(m + 8));
        sendReplyWithStatusInformation();
        break;
    case kMsgServerSetMapping:
        setMapping(m, length);
        sendReplyWithStatusInformation();
        break;
    case kMsgServerSetName: {
        value = pool ? pool->setServerName(m) : -1;
        if (value < 0) {
            char host[257];
            // The host name is read as up to 256 bytes from byte 48, into a buffer one longer so
            // the text can end.
            TrellNetCopyText(host, sizeof host, m + 48, 256);
            TrellNetLog("Could not store server name for %s\n", host);
        }
        sendReplyWithStatusInformation();
        break;
    }
    case kMsgServerClosing:
        value = pool ? pool->closeServer(m) : -1;
        if (value < 0)
            TrellNetLog("Received a close message for unknown server\n");
        else
            pool->removeClosedServers();
        break;
    case kMsgServerUpdateDiscovery:
        if (server_) server_->parseDiscoveryPostProcessFromAnotherServer(m, length);
        sendReplyWithStatusInformation();
        break;
    default: break;
    }
    callNotifications((int)id, value, m);
}

// Builds a kServerStatusSize reply: length and id, the boot id as 64 bits at byte 8, then the
// node, connected and recent counts at bytes 16, 20 and 24, with the rest zero. It is sent once
// without waiting; a short send is only logged.
void TrellInterServerSynchronizer::sendReplyWithStatusInformation() {
    if (!accepted_.socket || !server_) return;
    uint8_t m[kServerStatusSize] = {};
    int nodes = 0, connected = 0, recent = 0;
    server_->status(nodes, connected, recent);
    writeU32(m, kServerStatusSize);
    writeU32(m + 4, kMsgServerStatus);
    writeU64(m + 8, server_->bootId());
    writeU32(m + 16, (uint32_t)nodes);
    writeU32(m + 20, (uint32_t)connected);
    writeU32(m + 24, (uint32_t)recent);
    if (server_->verbose()) TrellNetLog("sendReplyWithStatusInformation\n");
    if (send(accepted_.socket, m, sizeof m, MSG_NOSIGNAL | MSG_DONTWAIT) != (ssize_t)sizeof m)
        TrellNetError("TrellInterServerSynchronizer::sendReplyWithStatusInformation error");
}

// Keeps a copy of the header with the callback stored in it.
void TrellInterServerSynchronizer::addNotification(TrellNotificationCallback callback,
                                                   const TrellNotificationHeader& header) {
    TrellNotificationHeader h = header;
    h.callback = callback;
    notifications_.push_back(h);
}

// A filter_id of 0 matches every message. Each matching header is filled in with the message id,
// value, bytes and server before its callback runs. The callers here pass message bytes they keep
// only for the duration of the call. The count includes matching headers that have no callback.
int TrellInterServerSynchronizer::callNotifications(int id, int value, const uint8_t* message) {
    int count = 0;
    for (TrellNotificationHeader& h : notifications_) {
        if (h.filter_id != 0 && h.filter_id != id) continue;
        h.message_id = id;
        h.value = value;
        h.message = message;
        h.server = server_;
        if (h.callback) h.callback(&h);
        ++count;
    }
    return count;
}

namespace {

// Reads 16 consecutive 32-bit fields into the record in member order; writeDeviceRecord writes
// them back in the same order.
void readDeviceRecord(const uint8_t* p, TrellDeviceSetUp& s) {
    int32_t* f = reinterpret_cast<int32_t*>(&s);
    for (int k = 0; k < 16; ++k) f[k] = readI32(p + 4 * k);
}

void writeDeviceRecord(uint8_t* p, const TrellDeviceSetUp& s) {
    const int32_t* f = reinterpret_cast<const int32_t*>(&s);
    for (int k = 0; k < 16; ++k) writeU32(p + 4 * k, (uint32_t)f[k]);
}

// Layout: counts at 0 and 4, spacing at 8 and 12, device id at 16, 4 bytes at 20 that the writer
// zeroes, 11 fields from manufacturer_id at 24, and 4 raw bytes at 68.
void readTemplateRecord(const uint8_t* p, TrellTemplateSetUp& s) {
    memset(&s, 0, sizeof s);
    s.count_x = readI32(p), s.count_y = readI32(p + 4);
    s.interspace_x = readI32(p + 8), s.interspace_y = readI32(p + 12);
    s.device_id = readU32(p + 16);
    int32_t* rest = &s.manufacturer_id;
    for (int k = 0; k < 11; ++k) rest[k] = readI32(p + 24 + 4 * k);
    memcpy(&s.unused, p + 68, 4);
}

void writeTemplateRecord(uint8_t* p, const TrellTemplateSetUp& s) {
    writeU32(p, (uint32_t)s.count_x), writeU32(p + 4, (uint32_t)s.count_y);
    writeU32(p + 8, (uint32_t)s.interspace_x), writeU32(p + 12, (uint32_t)s.interspace_y);
    writeU32(p + 16, (uint32_t)s.device_id);
    memset(p + 20, 0, 4);
    const int32_t* rest = &s.manufacturer_id;
    for (int k = 0; k < 11; ++k) writeU32(p + 24 + 4 * k, (uint32_t)rest[k]);
    memcpy(p + 68, &s.unused, 4);
}

// Layout: 8 leading words, kTrellMaxOutputs format ids, then one 40-byte record per output. Each
// output's text is forced to end within its 16 bytes, and the format and output counts are cut to
// kTrellMaxOutputs.
void readInterfaceRecord(const uint8_t* p, TrellInterfaceSetUp& s) {
    memset(&s, 0, sizeof s);
    uint32_t* head = &s.device_id;
    for (int k = 0; k < 8; ++k) head[k] = readU32(p + 4 * k);
    for (int k = 0; k < kTrellMaxOutputs; ++k) s.format_ids[k] = readU32(p + 32 + 4 * k);
    const uint8_t* o = p + 32 + 4 * kTrellMaxOutputs;
    for (int k = 0; k < kTrellMaxOutputs; ++k, o += 40) {
        TrellInterfaceOutputSetUp& out = s.outputs[k];
        out.width = readU32(o), out.height = readU32(o + 4), out.format_id = readU32(o + 8);
        out.mean_power = readU32(o + 12), out.peak_power = readU32(o + 16), out.state = readU32(o + 20);
        memcpy(out.state_text, o + 24, 16);
        out.state_text[15] = 0;
    }
    if (s.num_formats > (uint32_t)kTrellMaxOutputs) s.num_formats = kTrellMaxOutputs;
    if (s.num_outputs > (uint32_t)kTrellMaxOutputs) s.num_outputs = kTrellMaxOutputs;
}

void writeInterfaceRecord(uint8_t* p, const TrellInterfaceSetUp& s) {
    const uint32_t* head = &s.device_id;
    for (int k = 0; k < 8; ++k) writeU32(p + 4 * k, head[k]);
    for (int k = 0; k < kTrellMaxOutputs; ++k) writeU32(p + 32 + 4 * k, s.format_ids[k]);
    uint8_t* o = p + 32 + 4 * kTrellMaxOutputs;
    for (int k = 0; k < kTrellMaxOutputs; ++k, o += 40) {
        const TrellInterfaceOutputSetUp& out = s.outputs[k];
        writeU32(o, out.width), writeU32(o + 4, out.height), writeU32(o + 8, out.format_id);
        writeU32(o + 12, out.mean_power), writeU32(o + 16, out.peak_power), writeU32(o + 20, out.state);
        memcpy(o + 24, out.state_text, 16);
    }
}

// Ties the interface layout read and written here to the record size that checkMessage and the
// mapping offsets use.
static_assert(32 + 4 * kTrellMaxOutputs + 40 * kTrellMaxOutputs == kServerInterfaceRecord, "interface record");

// The sizes of a mapping from another server within the limits every other
// path keeps: the mapping space of a mapping file, the outputs, LEDs and rows
// the host may give a multi-output node, and the pixels of a node's buffer.
// The message is one whole (its counts were checked against its length).
bool mappingSizesAcceptable(const uint8_t* m, const char** why) {
    // Device and template counts at 8 and 12, interface count at 28, and the mapping space at 16
    // and 20, as encodeMapping writes them.
    const uint32_t d = readU32(m + 8), t = readU32(m + 12), n = readU32(m + 28);
    const uint32_t width = readU32(m + 16), height = readU32(m + 20);
    if (width < 1 || height < 1 || width > (uint32_t)kTrellMaxMappingSize || height > (uint32_t)kTrellMaxMappingSize) {
        *why = "mapping space out of range";
        return false;
    }
    const uint8_t* interfaces = m + kServerMappingHead + (size_t)kServerDeviceRecord * d + (size_t)kServerTemplateRecord * t;
    // A linear search of the interface records, run once for each device record.
    auto isInterface = [&](uint32_t deviceId, uint32_t manufacturerId) {
        for (uint32_t k = 0; k < n; ++k) {
            const uint8_t* p = interfaces + (size_t)kServerInterfaceRecord * k;
            if (readU32(p) == deviceId && readU32(p + 4) == manufacturerId) return true;
        }
        return false;
    };
    for (uint32_t k = 0; k < n; ++k) {
        const uint8_t* p = interfaces + (size_t)kServerInterfaceRecord * k;
        // Counts beyond the record are cut to it (and a node of more outputs
        // than a mapping may give is left out), as for a mapping file.
        uint32_t outputs = readU32(p + 8);
        if (outputs > (uint32_t)kTrellMaxOutputs) outputs = kTrellMaxOutputs;
        const uint8_t* o = p + 32 + 4 * kTrellMaxOutputs;
        for (uint32_t j = 0; j < outputs; ++j, o += 40) {
            // An output record holds its LED count at byte 0 and its row count at byte 4; a count
            // over kTrellMaxOutputLeds or more than one row is refused.
            if (readU32(o) > kTrellMaxOutputLeds || readU32(o + 4) > 1) {
                *why = "an output of more LEDs or rows than an output drives";
                return false;
            }
        }
    }
    for (uint32_t k = 0; k < d; ++k) {
        TrellDeviceSetUp s;
        readDeviceRecord(m + kServerMappingHead + (size_t)kServerDeviceRecord * k, s);
        if (s.output < 0 || s.output >= kTrellMaxOutputs || s.segment < 0 || s.segment >= kTrellMaxWindows) {
            *why = "a placement of an output or segment a node does not have";
            return false;
        }
        // The product is taken in 64 bits, so large widths and heights cannot wrap past the pixel
        // limit.
        if (s.pixel_width < 0 || s.pixel_height < 0 ||
            (uint64_t)s.pixel_width * (uint64_t)s.pixel_height > trellnet::kMaxNodePixels) {
            *why = "a placement of more pixels than a node has";
            return false;
        }
        if (isInterface((uint32_t)s.device_id, (uint32_t)s.manufacturer_id) &&
            ((uint32_t)s.pixel_width > kTrellMaxOutputLeds || s.pixel_height > 1)) {
            *why = "a placement of more LEDs or rows than an output drives";
            return false;
        }
    }
    return true;
}

}  // namespace

// Replaces the server's mapping with the one in a checked message: the globals first, then
// placements cleared and interfaces added before devices. Windows are recalculated after the
// devices, then templates are cleared and added. Nothing is changed when mappingSizesAcceptable
// refuses the message.
void TrellInterServerSynchronizer::setMapping(const uint8_t* m, uint32_t length) {
    if (!server_ || length < (uint32_t)kServerMappingHead) return;
    const char* why = "";
    if (!mappingSizesAcceptable(m, &why)) {
        TrellNetLog("Refused a mapping from another server: %s\n", why);
        return;
    }
    const uint32_t d = readU32(m + 8), t = readU32(m + 12), n = readU32(m + 28);
    const int width = (int)readU32(m + 16), height = (int)readU32(m + 20);
    // The third global comes from byte 24, which encodeMapping always writes as 0.
    server_->setMappingGlobals({width, height, (int32_t)readU32(m + 24)});
    server_->clearPlacements();
    const uint8_t* p = m + kServerMappingHead + (size_t)kServerDeviceRecord * d + (size_t)kServerTemplateRecord * t;
    for (uint32_t k = 0; k < n; ++k, p += kServerInterfaceRecord) {
        TrellInterfaceSetUp s;
        readInterfaceRecord(p, s);
        server_->addInterfaceFromXML(s);
    }
    p = m + kServerMappingHead;
    for (uint32_t k = 0; k < d; ++k, p += kServerDeviceRecord) {
        TrellDeviceSetUp s;
        readDeviceRecord(p, s);
        server_->addDeviceFromXML(s);
    }
    server_->recalcFirstWindows();
    server_->clearTemplates();
    // After the device loop p already points where the template records begin, just past the
    // devices.
    for (uint32_t k = 0; k < t; ++k, p += kServerTemplateRecord) {
        TrellTemplateSetUp s;
        readTemplateRecord(p, s);
        server_->addTemplateFromXML(s);
    }
}

// Encodes the server's mapping in the layout setMapping reads: the head, then one device record
// per output for which setDeviceOutputPosition returns 0, then every template, then every
// interface. The first word holds the total size. With no server it returns an empty vector.
std::vector<uint8_t> TrellInterServerSynchronizer::encodeMapping() const {
    std::vector<uint8_t> m;
    if (!server_) return m;
    std::vector<TrellDeviceSetUp> devices;
    for (int i = 0; i < server_->getNumOutputs(); ++i) {
        TrellDeviceSetUp s;
        if (server_->setDeviceOutputPosition(i, s) == 0) devices.push_back(s);
    }
    const uint32_t d = (uint32_t)devices.size(), t = (uint32_t)server_->getNumTemplates(),
                   n = (uint32_t)server_->getNumInterfaces();
    m.assign(kServerMappingHead + (size_t)kServerDeviceRecord * d + (size_t)kServerTemplateRecord * t +
                 (size_t)kServerInterfaceRecord * n,
             0);
    writeU32(&m[0], (uint32_t)m.size());
    writeU32(&m[4], kMsgServerSetMapping);
    writeU32(&m[8], d);
    writeU32(&m[12], t);
    writeU32(&m[16], (uint32_t)server_->mappingWidth());
    writeU32(&m[20], (uint32_t)server_->mappingHeight());
    writeU32(&m[24], 0);
    writeU32(&m[28], n);
    uint8_t* p = &m[kServerMappingHead];
    for (const TrellDeviceSetUp& s : devices) writeDeviceRecord(p, s), p += kServerDeviceRecord;
    for (uint32_t k = 0; k < t; ++k) writeTemplateRecord(p, server_->templateAt((int)k)), p += kServerTemplateRecord;
    for (uint32_t k = 0; k < n; ++k) {
        TrellInterfaceSetUp s;
        server_->copyInterfaceSetup((int)k, s);
        writeInterfaceRecord(p, s);
        p += kServerInterfaceRecord;
    }
    return m;
}

int TrellInterServerSynchronizer::sendMapping(const TrellNetServer& other) {
    const std::vector<uint8_t> m = encodeMapping();
    // An empty encoding (no server) or one over kServerMaxMessage, the most checkMessage accepts
    // for a mapping, is not sent and gives -1.
    if (m.empty() || m.size() > kServerMaxMessage) return -1;
    return sendMessage(other, m.data(), (int)m.size());
}
