// TCP connections to the nodes: connecting, sending pixel messages, closing and
// reading what nodes send back.

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "Server/TrellNetServer.h"
#include "Server/time/SimpleTimer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

namespace {

// A connection not made within this time is given up (and tried again after
// the node's next discovery reply).
constexpr int kConnectTimeoutMs = 1000;
// One byte more than the longest record; 2D geometry messages are refused above kMaxRecordLength,
// so they always fit.
constexpr int kReceiveBufferSize = kMaxRecordLength + 1;

// inet_ntop fails only if the buffer is too small; "?" is written instead so the log line still
// prints.
const char* addressText(const sockaddr_in& a, char* text, size_t size) {
    if (!inet_ntop(AF_INET, &a.sin_addr, text, (socklen_t)size)) snprintf(text, size, "?");
    return text;
}

// Uses the id from the node's discovery reply once one has arrived, otherwise the id stored in its
// first window's setup.
uint32_t nodeDeviceId(const TrellDevice& d) {
    return d.reply_ ? d.reply_info_.deviceId : (uint32_t)d.windows_[0].setup.device_id;
}

// EINTR counts with the would-block errors: the send or read is simply tried again on a later
// call.
bool isWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// Bytes given to a TCP socket that have not been handed to the network yet.
int unsentBytes(int socket) {
    // SIOCOUTQNSD reports the bytes queued on the socket but not yet sent. If the ioctl fails, 0
    // is returned and nodeFlushed treats the queue as empty.
    int n = 0;
    return ioctl(socket, SIOCOUTQNSD, &n) == 0 ? n : 0;
}

}  // namespace

// Allocated on first use and kept for all later messages. A failed malloc makes the reader skip
// the message until a later call.
bool TrellServer::ensureReceiveBuffer() {
    if (!receive_buffer_) receive_buffer_ = static_cast<uint8_t*>(malloc(kReceiveBufferSize));
    return receive_buffer_ != nullptr;
}

// Set to 1 when any node has a finished connection; sockets still connecting do not count.
void TrellServer::refreshConnectionsOpen() {
    connections_open_ = 0;
    for (int i = 0; i < num_devices_; ++i)
        if (devices_[i].socket_ != 0) connections_open_ = 1;
}

// Returns 1 when connected and 0 while the connection is still being made or could not start. A
// failed socket option, non-blocking switch or connect returns a negative value and closes the new
// socket.
int TrellServer::openConnection(int node) {
    TrellDevice* dp = device(node);
    if (!dp) return 0;
    TrellDevice& d = *dp;
    if (d.socket_ != 0) return 1;
    if (d.connecting_socket_ != 0) return continueConnection(node) > 0 ? 1 : 0;
    // Without a discovery reply there is no TCP port to connect to.
    if (!d.reply_) {
        closeConnection(node);
        return 0;
    }
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // Descriptor 0 is possible when standard input is closed. F_DUPFD gives the lowest free
    // descriptor of 1 or more.
    if (s == 0) {
        // 0 stands for "no connection" in the node record.
        int moved = fcntl(s, F_DUPFD, 1);
        close(s);
        s = moved;
    }
    if (s < 0) {
        TrellNetError("socket creation:");
        closeConnection(node);
        return 0;
    }
    d.send_errors_ = 0;
    const int one = 1;
    const timeval second{1, 0};
    // Room for two frames: a node of 320 by 160 pixels at 24 bits gives 2 * 320 * 160 * 3 = 307200
    // bytes.
    const int64_t frameBytes =
        2 * (int64_t)d.reply_info_.width * d.reply_info_.height * (d.bits_per_pixel_ / 8);
    struct Option {
        int level, name;
        const void* value;
        socklen_t size;
        bool wanted;
        const char* report;
    };
    // Clamped so the size fits the int that setsockopt takes.
    const int sendBufferSize = frameBytes > 0x7FFFFFFF ? 0x7FFFFFFF : (int)frameBytes;
    const Option options[] = {
        {SOL_SOCKET, SO_REUSEADDR, &one, sizeof one, true, "setsockopt"},
        {SOL_SOCKET, SO_REUSEPORT, &one, sizeof one, true, "setsockopt"},
        {SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second, true, "setsockopt"},
        {SOL_SOCKET, SO_RCVTIMEO, &second, sizeof second, true, "setsockopt"},
        {SOL_SOCKET, SO_SNDBUF, &sendBufferSize, sizeof sendBufferSize, frameBytes > 32120, "setsockopt"},
        {IPPROTO_TCP, TCP_NODELAY, &one, sizeof one, true, "setsockopt TCP_NODELAY"},
    };
    // Every option is applied in order. The first failure closes the socket and returns
    // setsockopt's negative result, before any connect.
    for (const Option& o : options) {
        if (!o.wanted) continue;
        int r = setsockopt(s, o.level, o.name, o.value, o.size);
        if (r < 0) {
            TrellNetError(o.report);
            TrellNetCloseSocket(s);
            return r;
        }
    }
    sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_addr = d.address_.sin_addr;
    to.sin_port = htons(d.reply_info_.tcpPort);
    char text[INET_ADDRSTRLEN];
    TrellNetLog("Open Connection %d with %s port %d\n", s, addressText(to, text, sizeof text), d.reply_info_.tcpPort);
    // Non-blocking before connect, so connect returns EINPROGRESS at once instead of waiting.
    int r = SetSocketNonBlocking(s);
    if (r < 0) {
        TrellNetError("setSocketNonBlocking");
        TrellNetCloseSocket(s);
        return r;
    }
    // The connection is completed over the next frame calls; the frame call
    // never waits for a node.
    r = connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (r != 0 && errno != EINPROGRESS) {
        const int error = errno;
        TrellNetLog("connectWithTimeout to %s failed %d %d\n", text, r, error);
        TrellNetError("connectWithTimeout", error);
        TrellNetCloseSocket(s);
        return r;
    }
    // The start time is kept so continueConnection can give up after kConnectTimeoutMs.
    d.connecting_socket_ = s;
    d.connect_started_ = SimpleTimer::now();
    return continueConnection(node) > 0 ? 1 : 0;
}

// Returns 1 when the connection is made, 0 while it is pending within the timeout, and -1 when it
// failed, timed out or none was pending. poll with timeout 0 never waits.
int TrellServer::continueConnection(int node) {
    TrellDevice* dp = device(node);
    if (!dp || dp->connecting_socket_ == 0) return -1;
    TrellDevice& d = *dp;
    const int s = d.connecting_socket_;
    char text[INET_ADDRSTRLEN];
    sockaddr_in to = d.address_;
    addressText(to, text, sizeof text);
    pollfd p{s, POLLOUT, 0};
    const int ready = poll(&p, 1, 0);
    // The timer difference divided by 1000 is compared with kConnectTimeoutMs.
    const double ms = (double)(SimpleTimer::now() - d.connect_started_) / 1000.0;
    if (ready == 0 || (ready < 0 && errno == EINTR)) {
        if (ms < kConnectTimeoutMs) return 0;
        TrellNetLog("connectWithTimeout to %s TIMED OUT after %09.3f ms <====\n", text, ms);
    } else {
        int soError = -1;
        socklen_t size = sizeof soError;
        // POLLOUT also fires when a connect fails, so SO_ERROR must be 0 as well before the socket
        // counts as connected.
        if (ready > 0 && getsockopt(s, SOL_SOCKET, SO_ERROR, &soError, &size) == 0 && soError == 0) {
            TrellNetLog("connectWithTimeout to %s suceed after %09.3f ms\n", text, ms);
            // The socket moves from connecting_socket_ to socket_ with a fresh send state.
            // connection_count_ counts each success, and getOutputSourceAddress shows it from the
            // second one on.
            d.connecting_socket_ = 0;
            d.socket_ = s;
            d.buffers_sent_ = 0;
            d.pending_data_ = nullptr;
            d.pending_length_ = 0;
            d.pending_frames_ = 0;
            ++d.connection_count_;
            connections_open_ = 1;
            return 1;
        }
        TrellNetLog("connectWithTimeout to %s FAILED after %09.3f ms <====\n", text, ms);
    }
    // A timeout or failure drops the socket; openConnection starts again from scratch on a later
    // call.
    TrellNetCloseSocket(s);
    d.connecting_socket_ = 0;
    return -1;
}

// True for an unknown node, or when nothing waits in pending_data_ and the kernel queue of the
// socket, if any, is empty.
bool TrellServer::nodeFlushed(int node) const {
    const TrellDevice* d = device(node);
    return !d || (d->pending_length_ == 0 && (d->socket_ == 0 || unsentBytes(d->socket_) == 0));
}

// Drops a pending connect too, clears the frame flags, and resets refreshConnectionsOpen's view of
// all nodes.
void TrellServer::closeConnection(int node) {
    TrellDevice* d = device(node);
    if (d && d->connecting_socket_ != 0) {
        TrellNetCloseSocket(d->connecting_socket_);
        d->connecting_socket_ = 0;
    }
    if (d) {
        d->firmware_active_ = 0;
        d->in_frame_ = 0;
        d->close_after_present_ = 0;
    }
    if (d && d->socket_ != 0) {
        TrellNetLog("Closing connection with ID %u\n", nodeDeviceId(*d));
        // A close message is sent only when nothing of an earlier message is still waiting, so it
        // starts at a message boundary.
        if (nodeFlushed(node)) {
            uint8_t message[kCloseSize];
            encodeClose(message);
            send(d->socket_, message, sizeof message, MSG_NOSIGNAL | MSG_DONTWAIT);
        } else {
            // Part of a frame is still here: the rest must never reach the node
            // (its "present" may go before it would), nor would a close message
            // after half a frame be read as one. The connection is reset.
            const linger reset{1, 0};
            // SO_LINGER with a zero timeout makes close discard queued data and reset the
            // connection.
            setsockopt(d->socket_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        TrellNetCloseSocket(d->socket_);
        d->socket_ = 0;
        // The send state is cleared so the next connection starts with no leftover partial
        // message.
        d->last_broadcast_reply_ = -1;
        d->buffers_sent_ = 0;
        d->pending_data_ = nullptr;
        d->pending_length_ = 0;
        d->pending_frames_ = 0;
    }
    refreshConnectionsOpen();
}

// A fatal error closes the node. Non-fatal errors are logged while send_errors_ is 0 to 9, then
// only counted; openConnection resets the count.
void TrellServer::recordSendError(int node, int result, int error, bool closeIt) {
    TrellDevice& d = devices_[node];
    if (closeIt) {
        TrellNetLog("Fatal Error %d : %d Could not send buffer to device %d!!\n", result, error, d.socket_);
        TrellNetError("sendBuffer", error);
        closeConnection(node);
        return;
    }
    if (d.send_errors_ <= 9) {
        TrellNetLog("Non fatal Error %d : %d Could not send buffer to device %d!!\n", result, error, d.socket_);
        TrellNetError("sendBuffer", error);
    }
    ++d.send_errors_;
}

// Sends without blocking. After a partial send, pending_data_ points into the caller's message, so
// that buffer must stay valid until finishPendingSend has sent the rest.
void TrellServer::sendBuffer(int node, const uint8_t* message, int length) {
    TrellDevice* d = device(node);
    if (!d || d->socket_ == 0 || !message || length <= 0) return;
    const ssize_t n = send(d->socket_, message, (size_t)length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
        ++d->buffers_sent_;
        // Example: length 1000, n 600 leaves pending_data_ at message + 600 and pending_length_
        // 400.
        if (n < length) {
            ++d->partial_sends_;
            d->pending_data_ = message + n;
            d->pending_length_ = length - (int)n;
            d->pending_frames_ = 0;
        }
        return;
    }
    // A send returning 0 is treated like a full socket.
    const int error = n < 0 ? errno : EAGAIN;
    if (isWouldBlock(error)) ++d->skipped_frames_;
    // A full socket (or a connection still being made) loses this frame only:
    // nothing of the message left, so the stream stays framed.
    const bool transient = error == EINPROGRESS || error == EALREADY || isWouldBlock(error);
    recordSendError(node, (int)n, error, !transient);
}

// Returns true when nothing is left to send, including after a fatal error closed the node.
// Returns false while part of the message is still waiting.
bool TrellServer::finishPendingSend(int node) {
    TrellDevice* d = device(node);
    if (!d || d->pending_length_ <= 0) return true;
    // Without a socket, the leftover bytes cannot be sent and are dropped.
    if (d->socket_ == 0 || !d->pending_data_) {
        d->pending_data_ = nullptr;
        d->pending_length_ = 0;
        return true;
    }
    const ssize_t n = send(d->socket_, d->pending_data_, (size_t)d->pending_length_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
        d->pending_data_ += n;
        d->pending_length_ -= (int)n;
        if (d->pending_length_ == 0) d->pending_data_ = nullptr;
        return d->pending_length_ == 0;
    }
    if (n < 0 && !isWouldBlock(errno)) {
        const int error = errno;
        recordSendError(node, (int)n, error, true);
        return true;
    }
    return false;
}

// Takes at most one message per call off the node's stream, and only once all its bytes have
// arrived. The length and id are the first two 32-bit words of the header.
void TrellServer::readDeviceMessages(int node) {
    TrellDevice* d = device(node);
    if (!d || d->socket_ == 0) return;
    uint8_t head[kHeaderSize];
    const ssize_t peeked = recv(d->socket_, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
    // Less than a header so far: the stream is left alone until more arrives.
    if (peeked < (ssize_t)kHeaderSize) return;
    const uint32_t length = readU32(head), id = readU32(head + 4);
    // A message that cannot be taken would sit at the head of the stream for
    // ever and hide everything behind it: the connection goes, with one line
    // (limited, as a node reconnects after each discovery reply).
    static const char kBrokenStream = 0;
    auto refuse = [&](const char* what) {
        TrellNetLimitedLog(log_limiter_, &kBrokenStream, what,
                           "Device id %u sent a message %u of length %u (%s), closing connection\n",
                           nodeDeviceId(*d), id, length, what);
        closeConnection(node);
    };
    if (length < (uint32_t)kHeaderSize) {
        // No message is shorter than its header: the stream cannot be followed any more.
        refuse("shorter than its header");
        return;
    }
    static const char kReceived = 0;
    if (id == kMsgDeviceMessage) {
        if (length > (uint32_t)kDeviceMessageMaxSize) {
            refuse("longer than a device message may be");
            return;
        }
        if (!ensureReceiveBuffer()) return;
        // Only a whole message is taken off the stream.
        if (recv(d->socket_, receive_buffer_, length, MSG_PEEK | MSG_DONTWAIT) != (ssize_t)length) return;
        // A device message is taken off the stream and only logged; its content is not used.
        recv(d->socket_, receive_buffer_, length, MSG_DONTWAIT);
        TrellNetLimitedLog(log_limiter_, &kReceived, nullptr, "Received message %d - Peek size %d \n", (int)id,
                           (int)peeked);
        return;
    }
    if (id == kMsg2DGeometry) {
        // A geometry message must hold at least its own header and fit receive_buffer_.
        if (length < (uint32_t)kGeometryHeaderSize || length > kMaxRecordLength) {
            TrellNetLimitedLog(log_limiter_, &kBrokenStream, nullptr,
                               "!!! Error Receiving 2d geometry, wrong message length %d, expected %d\n", (int)length,
                               kGeometryHeaderSize);
            closeConnection(node);
            return;
        }
        if (!ensureReceiveBuffer()) return;
        if (recv(d->socket_, receive_buffer_, length, MSG_PEEK | MSG_DONTWAIT) != (ssize_t)length) return;
        TrellNetLimitedLog(log_limiter_, &kReceived, nullptr, "Received message %d - Peek size %d \n", (int)id,
                           (int)peeked);
        const ssize_t got = recv(d->socket_, receive_buffer_, length, MSG_DONTWAIT);
        if (got != (ssize_t)length) {
            TrellNetLog("!!! Error Receiving 2d geometry, wrong message length %d, expected %d\n", (int)got,
                        (int)length);
            return;
        }
        // read2DMapping gets the whole message, header included.
        read2DMapping(node, receive_buffer_, (int)length);
        return;
    }
    // Any other id cannot be skipped safely, so the connection is closed.
    refuse("unknown");
}
