/*
 * Runs the server side of the LED network: construction and teardown, lazy per-node pixel buffers,
 * per-frame streaming, and the selection and status queries over the output table. A frame enters
 * at updateDevices(frame), which gives up every connection when streaming is not allowed or
 * another server streams. Otherwise the two-argument overload admits each node against the pixel
 * budget, connects it, samples the frame into its buffer through sampler_ and sends it.
 * finishFrame broadcasts the frame's "present" only once every node marked in_frame_ is flushed.
 * present_due_, in_frame_, pending_frames_ and close_after_present_ carry that ordering from one
 * frame call to the next.
 */
#include "Server/TrellNetServer.h"

#include <arpa/inet.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Server/time/SimpleTimer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

namespace {

// Connections are many; the soft limit is raised, never past the hard limit.
void raiseOpenFileLimit() {
    // A failed query leaves the limit untouched, and a failing setrlimit is ignored.
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // A soft limit of 10000 or more is already enough.
    if (limit.rlim_cur > 9999) return;
    rlim_t wanted = 10000;
    // Example: soft 1024, hard 4096 gives wanted 4096; with an unlimited hard limit, wanted stays
    // 10000.
    if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) wanted = limit.rlim_max;
    // When the hard limit is not above the soft one, nothing can be raised.
    if (wanted <= limit.rlim_cur) return;
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

TrellServer::TrellServer(const char* preferencesFolder) {
    // -1 marks every interface socket as closed before any path can try to close it.
    for (TrellInterface& i : interfaces_) i.socket = -1;
    raiseOpenFileLimit();
    server_pool_.setOwner(this, &synchronizer_);
    // Seconds in the high half keep "booted first" comparable; the random low half
    // keeps two servers started in the same second apart.
    const uint64_t seconds = (uint64_t)time(nullptr);
    // Example: seconds 0x10 and random 0x2a give boot_id_ 0x100000002a, so the earlier second
    // always compares lower.
    uint32_t random = 0;
    // When getrandom yields fewer than 4 bytes, the timer is XORed with the pid shifted 16 bits
    // left (the shift binds before the XOR).
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != (ssize_t)sizeof random)
        random = (uint32_t)SimpleTimer::now() ^ (uint32_t)getpid() << 16;
    boot_id_ = (seconds << 32) | random;
    TrellNetLog("Server boot time %llx seconds %x\n", (unsigned long long)boot_id_, (unsigned)seconds);
    // snprintf keeps at most 31 characters and the terminating zero of the 32-byte name.
    snprintf(server_name_, sizeof server_name_, "%s", "Developement Trell-Net Mapper");
    initSocket();
    synchronizer_.initSocket(this);
    readPreferences(preferencesFolder);
}

// Sockets go first, then the interface sockets, then the buffers; clearDevices still closes each
// node connection before its records are freed.
TrellServer::~TrellServer() {
    if (broadcast_socket_ >= 0) TrellNetCloseSocket(broadcast_socket_);
    if (listen_socket_ >= 0) TrellNetCloseSocket(listen_socket_);
    broadcast_socket_ = listen_socket_ = -1;
    closeInterfacesSockets();
    free(discovery_buffer_);
    discovery_buffer_ = nullptr;
    clearDevices();
    free(receive_buffer_);
}

// Each node's connection is closed before its reply and records are freed, and its pixel buffers
// are released last.
void TrellServer::clearDevices() {
    for (int i = 0; i < num_devices_; ++i) {
        closeConnection(i);
        TrellDevice& d = devices_[i];
        free(d.reply_);
        free(d.geometry_2d_);
        free(d.formats_record_);
        free(d.outputs_record_);
        d.reply_ = nullptr;
        d.geometry_2d_ = nullptr;
        d.formats_record_ = d.outputs_record_ = nullptr;
        releasePixelBuffers(i);
    }
    // num_devices_ is reset with the vector, so device() returns null for every index afterwards.
    devices_.clear();
    num_devices_ = 0;
}

// An unknown node index does nothing.
void TrellServer::releasePixelBuffers(int node) {
    TrellDevice* d = device(node);
    if (!d) return;
    // The unsent tail of a frame lives in these buffers: without it the stream
    // cannot be completed, so the connection goes too.
    if (d->pending_length_ > 0) {
        TrellNetLog("Dropping the unsent part of a frame for device index %d\n", node);
        closeConnection(node);
    }
    free(d->segments_block_);
    d->segments_block_ = nullptr;
    for (int k = 0; k < kTrellMaxBuffers; ++k) {
        free(d->pixel_buffers_[k]);
        d->pixel_buffers_[k] = nullptr;
        d->pixel_buffer_sizes_[k] = 0;
    }
}

void TrellServer::readDevicesMessages() {
    for (int i = 0; i < num_devices_; ++i) readDeviceMessages(i);
}

// A null name, or one of 32 characters or more, is ignored, so the stored name always ends in a
// zero; memset clears what remains of a longer earlier name.
void TrellServer::setServerName(const char* name) {
    if (!name || strnlen(name, 32) >= 32) return;
    memset(server_name_, 0, sizeof server_name_);
    memcpy(server_name_, name, strlen(name));
}

void TrellServer::fillBufferGeometry(const TrellDevice& d, BufferGeometry& g) const {
    // Zeroing first leaves every field not copied below at 0.
    memset(&g, 0, sizeof g);
    g.width = (int32_t)d.reply_info_.width;
    g.height = (int32_t)d.reply_info_.height;
    g.num_windows = d.num_windows_;
    g.split = d.horizontal_split_;
    g.bits_per_pixel = d.bits_per_pixel_;
    g.white_mode = d.white_mode_;
    g.num_channels = d.num_channels_;
    for (int i = 0; i < 6; ++i) g.channel_map[i] = d.channel_map_[i];
}

// The block holds 4 bytes per pixel whatever the depth. Its length word counts only the header
// plus pixels × bytesPerPixel, so the message sent can be shorter than the block. Example: 1000
// pixels give a block of kPixelHeaderSize + 4000 bytes.
void TrellServer::allocSimpleBuffer(int node, int output) {
    TrellDevice& d = devices_[node];
    uint64_t pixels;
    if (d.outputs_record_)
        pixels = (uint64_t)d.outputs_[output].width * d.outputs_[output].height;
    else
        pixels = (uint64_t)d.reply_info_.width * d.reply_info_.height;
    // Past kMaxNodePixels no buffer is made, so getBuffer returns null and the node is sent
    // nothing.
    if (pixels > kMaxNodePixels) return;
    const size_t size = kPixelHeaderSize + 4 * pixels;
    uint8_t* block = static_cast<uint8_t*>(calloc(1, size));
    if (!block) return;
    writeU32(block, (uint32_t)(kPixelHeaderSize + pixels * bytesPerPixel(d.bits_per_pixel_)));
    writeU32(block + 4, kMsgPixelData);
    d.pixel_buffers_[output] = block;
    d.pixel_buffer_sizes_[output] = (uint32_t)size;
}

// Size is header plus (bits_per_pixel_ / 8, rounded down) × point count, and the length word is
// the whole block. A node without 2D geometry gets no buffer.
void TrellServer::alloc2DBuffer(int node) {
    TrellDevice& d = devices_[node];
    if (!d.geometry_2d_) return;
    const uint32_t count = d.geometry_2d_->count;
    const size_t size = kPixelHeaderSize + (size_t)(d.bits_per_pixel_ / 8) * count;
    uint8_t* block = static_cast<uint8_t*>(calloc(1, size));
    if (!block) return;
    writeU32(block, (uint32_t)size);
    writeU32(block + 4, kMsgPixelData);
    d.pixel_buffers_[0] = block;
    d.pixel_buffer_sizes_[0] = (uint32_t)size;
}

// Buffers are allocated on first use and kept. A node with an outputs record has one per output of
// non-zero size. Any other node has only output 0, made for sampling type 0 or 1; any other type
// stays null. A failed allocation returns null and is retried on the next call.
uint8_t* TrellServer::getBuffer(int node, int output) {
    TrellDevice* d = device(node);
    if (!d || !d->reply_ || output < 0 || output >= kTrellMaxBuffers) return nullptr;
    if (d->outputs_record_) {
        if (!d->outputs_[output].width || !d->outputs_[output].height) return nullptr;
        if (!d->pixel_buffers_[output]) allocSimpleBuffer(node, output);
        return d->pixel_buffers_[output];
    }
    if (output != 0) return nullptr;
    if (!d->pixel_buffers_[0]) {
        if (d->sampling_type_ == 0)
            allocSimpleBuffer(node, 0);
        else if (d->sampling_type_ == 1)
            alloc2DBuffer(node);
    }
    return d->pixel_buffers_[0];
}

const uint8_t* TrellServer::pixelBuffer(int node, int output) const {
    const TrellDevice* d = device(node);
    if (!d || output < 0 || output >= kTrellMaxBuffers) return nullptr;
    return d->pixel_buffers_[output];
}

void TrellServer::startConnection(int node) {
    TrellDevice& d = devices_[node];
    // A reconnect request drops any open or half-open connection before anything else.
    if (d.reconnect_) {
        if (d.socket_ != 0 || d.connecting_socket_ != 0) closeConnection(node);
        d.reconnect_ = 0;
    }
    if (d.connecting_socket_ != 0) {
        continueConnection(node);
        return;
    }
    // Per-frame nodes open a fresh connection on every frame call.
    if (d.connect_per_frame_) {
        openConnection(node);
        return;
    }
    // A persistent connection opens only for a node that answered the current broadcast cycle.
    if (d.socket_ == 0 && d.last_broadcast_reply_ == broadcast_count_) {
        TrellNetLog("Broadcast Cycle %d - Opening connection with ID %u\n", broadcast_count_, d.reply_info_.deviceId);
        openConnection(node);
    }
}

void TrellServer::endConnection(int node) {
    TrellDevice* d = device(node);
    if (d && d->connect_per_frame_) closeConnection(node);
}

void TrellServer::updateDevices(const CBitMap* frame) {
    if (!streaming_allowed_ || server_pool_.areOtherServersStreaming()) {
        // The node takes one stream: the server that does not stream lets go of it,
        // and a present still owed is not sent.
        if (connections_open_) {
            for (int i = 0; i < num_devices_; ++i) closeConnection(i);
            refreshConnectionsOpen();
        }
        present_due_ = 0;
        return;
    }
    updateDevices(frame, selection_mode_);
}

void TrellServer::updateDevices(const CBitMap* frame, int selectionMode) {
    // Each frame's "present" follows its own pixels and comes before the next
    // frame's: no new pixels while the previous frame is not all on the wire.
    if (present_due_ && !finishFrame()) {
        holdFrame();
        if (present_due_) return;
    }
    if (num_devices_ == 0) return;
    uint64_t budgetUsed = 0;
    for (int i = 0; i < num_devices_; ++i) {
        TrellDevice& d = devices_[i];
        // Nodes without an address or with ip_state_ above 1 are skipped.
        if (d.address_.sin_addr.s_addr == 0 || (d.ip_state_ != 0 && d.ip_state_ != 1)) continue;
        // The budget check comes before connecting, so a node past the budget never gets a socket.
        if (!admitToBudget(i, budgetUsed)) continue;
        startConnection(i);
        if (d.socket_ == 0) continue;
        // A firmware update owns the stream until its last chunk is sent.
        if (d.firmware_active_ && continueFirmwareUpdate(i)) continue;
        // continueFirmwareUpdate may have closed the connection.
        if (d.socket_ == 0) continue;
        const int sentBefore = d.buffers_sent_;
        if (d.outputs_record_) {
            updateOneTrellForce(i, frame, selectionMode);
        } else {
            uint8_t* buffer = getBuffer(i, 0);
            if (buffer) {
                BufferGeometry g;
                fillBufferGeometry(d, g);
                const uint32_t capacity = d.pixel_buffer_sizes_[0];
                if (d.sampling_type_ == 1) {
                    const Trell2DGeometry* geo = d.geometry_2d_;
                    // The buffer is sampled only when the geometry still fits the allocated block.
                    if (geo && kPixelHeaderSize + (uint64_t)geo->count * (d.bits_per_pixel_ / 8) <= capacity)
                        sampler_.update2DBuffer(buffer + kPixelHeaderSize, &d.windows_[0], g, geo, frame);
                } else if (d.sampling_type_ == 0) {
                    if (kPixelHeaderSize + TrellSampler::bufferBytes(g) <= (int64_t)capacity)
                        sampler_.updateSimpleBuffer(buffer + kPixelHeaderSize, d.windows_, g, frame, selectionMode);
                }
                // The frame number goes at offset 8, after the length and type words.
                writeU32(buffer + 8, frame_count_);
                uint32_t length = readU32(buffer);
                // The length word is clamped to the allocation before sending.
                if (length > capacity) length = capacity;
                sendBuffer(i, buffer, (int)length);
            }
        }
        // in_frame_ is set only when a buffer was counted as sent and the connection is still
        // open; finishFrame waits on those nodes.
        if (d.socket_ != 0 && d.buffers_sent_ != sentBefore) d.in_frame_ = 1;
        if (d.connect_per_frame_) {
            // Its pixels go whole before the connection ends, after the present.
            if (d.in_frame_)
                d.close_after_present_ = 1;
            else
                closeConnection(i);
        }
    }
    // The present is owed from here on; finishFrame sends it at once when every node is already
    // flushed.
    present_due_ = 1;
    finishFrame();
}

uint64_t TrellServer::nodePixelDemand(int node) const {
    const TrellDevice* d = device(node);
    if (!d || !d->reply_) return 0;
    if (d->outputs_record_) {
        uint64_t sum = 0;
        // The announced output count is clamped to kTrellMaxOutputs. Example: three outputs of 600
        // × 1 give a demand of 1800.
        const uint32_t n = d->outputs_info_.count < (uint32_t)kTrellMaxOutputs ? d->outputs_info_.count
                                                                               : (uint32_t)kTrellMaxOutputs;
        for (uint32_t k = 0; k < n; ++k) sum += (uint64_t)d->outputs_[k].width * d->outputs_[k].height;
        return sum;
    }
    if (d->sampling_type_ == 1) return d->geometry_2d_ ? d->geometry_2d_->count : 0;
    return (uint64_t)d->reply_info_.width * d->reply_info_.height;
}

// Nodes are admitted in table order. Example: budget 1000 and demands 600, 600, 300 admit the
// first (used 600), refuse the second (1200) and admit the third (900).
bool TrellServer::admitToBudget(int node, uint64_t& used) {
    TrellDevice& d = devices_[node];
    const uint64_t demand = nodePixelDemand(node);
    if (used + demand <= pixel_budget_) {
        used += demand;
        d.over_budget_ = 0;
        return true;
    }
    // Announced sizes are the node's own word: past the budget a node gets no
    // connection and its buffers go, so no peer can make the server take
    // memory (or per-frame work) without end.
    if (!d.over_budget_) {
        static const char kOverBudget = 0;
        TrellNetLimitedLog(log_limiter_, &kOverBudget, nullptr,
                           "Device id %u asks for %llu LEDs, more than is left of the budget of %llu LEDs: not "
                           "streamed\n",
                           deviceIdOf(node), (unsigned long long)demand, (unsigned long long)pixel_budget_);
        // over_budget_ keeps the line to once per refused stretch; admission clears it.
        d.over_budget_ = 1;
    }
    if (d.socket_ != 0 || d.connecting_socket_ != 0) closeConnection(node);
    releasePixelBuffers(node);
    return false;
}

// Pending tails are pushed for every node first; one node not flushed keeps the present back.
bool TrellServer::finishFrame() {
    if (!present_due_) return true;
    for (int i = 0; i < num_devices_; ++i)
        if (devices_[i].in_frame_) finishPendingSend(i);
    for (int i = 0; i < num_devices_; ++i)
        if (devices_[i].in_frame_ && !nodeFlushed(i)) return false;
    broadcastPresentMessage();
    // The count advances only after the present, so the next frame's pixels carry the new number.
    ++frame_count_;
    present_due_ = 0;
    for (int i = 0; i < num_devices_; ++i) {
        TrellDevice& d = devices_[i];
        d.in_frame_ = 0;
        d.pending_frames_ = 0;
        if (d.close_after_present_) closeConnection(i);
    }
    return true;
}

// Only nodes still in the frame and not flushed are counted.
void TrellServer::holdFrame() {
    for (int i = 0; i < num_devices_; ++i) {
        TrellDevice& d = devices_[i];
        if (!d.in_frame_ || nodeFlushed(i)) continue;
        ++d.skipped_frames_;
        // Example: pending_frames_ at 10 becomes 11, which is above kMaxPendingFrames, so the
        // connection closes.
        if (++d.pending_frames_ > kMaxPendingFrames) {
            TrellNetLog("Device id %u did not take a whole frame in %d frames, closing connection\n", deviceIdOf(i),
                        kMaxPendingFrames);
            closeConnection(i);
        }
    }
    // Finishing is retried, since closing a lagging node may leave every remaining node flushed.
    finishFrame();
}

// Exactly one output stays selected, with its blink counter restarted at 22; every other output is
// cleared.
void TrellServer::selectDeviceOutput(int output) {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return;
    const int n = getNumOutputs();
    for (int k = 0; k < n; ++k) {
        int kn, kw;
        if (!getDeviceIndex(k, kn, kw)) continue;
        TrellSamplingWindow& w = devices_[kn].windows_[kw];
        w.selected = k == output ? 1 : 0;
        w.blink_counter = k == output ? 22 : 0;
    }
}

// Other selections are kept.
void TrellServer::addSelectDeviceOutput(int output) {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return;
    devices_[node].windows_[window].selected = 1;
    devices_[node].windows_[window].blink_counter = 22;
}

void TrellServer::unselectDeviceOutput(int output) {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return;
    // The blink counter keeps running until updateSelectionBlinkCounters brings it to 0.
    devices_[node].windows_[window].selected = 0;
}

void TrellServer::unselectDevicesOutputs() {
    for (int i = 0; i < num_devices_; ++i)
        for (TrellSamplingWindow& w : devices_[i].windows_) w.selected = w.blink_counter = 0;
}

int TrellServer::isOutputSelected(int output) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return 0;
    return devices_[node].windows_[window].selected;
}

// Each call decrements every running counter by one and returns 1 when any was still running.
// Example: a counter of 22 runs for 22 calls.
int TrellServer::updateSelectionBlinkCounters() {
    int running = 0;
    for (int i = 0; i < num_devices_; ++i) {
        TrellDevice& d = devices_[i];
        for (int k = 0; k < d.num_windows_ && k < kTrellMaxWindows; ++k) {
            if (d.windows_[k].blink_counter != 0) {
                --d.windows_[k].blink_counter;
                running = 1;
            }
        }
    }
    return running;
}

int TrellServer::isDeviceOutputAlive(int output) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return 0;
    const TrellDevice& d = devices_[node];
    // Example: last reply in cycle 5 counts as alive up to broadcast_count_ 7 and as gone at 8.
    if (d.last_broadcast_reply_ + 2 >= broadcast_count_) return 1;
    if (verbose_)
        TrellNetLog("Device index %d disconnected, last_broadcast_reply_ %d broadcast_count_ %d\n", node,
                    d.last_broadcast_reply_, broadcast_count_);
    return 0;
}

int TrellServer::isDeviceReady(int node) const {
    const TrellDevice* d = device(node);
    // Ready means an address is known and ip_state_ is 0 or 1.
    return d && d->address_.sin_addr.s_addr != 0 && d->ip_state_ < 2 ? 1 : 0;
}

int TrellServer::isDeviceOutputReady(int output) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return 0;
    return isDeviceReady(node);
}

void TrellServer::allowStreaming(int allowed) {
    TrellNetLog("Allow streaming %d\n", allowed);
    streaming_allowed_ = allowed;
    if (allowed == 0) {
        if (connections_open_)
            for (int i = 0; i < num_devices_; ++i) closeConnection(i);
    } else if (server_pool_.areOtherServersStreaming()) {
        TrellNetLog("Another Trell-Net server is alive, stopping it...\n");
        server_pool_.sendStreamingState(0);
    }
}

void TrellServer::status(int& nodes, int& connected, int& recent) const {
    nodes = num_devices_;
    connected = recent = 0;
    for (int i = 0; i < num_devices_; ++i) {
        if (devices_[i].socket_ != 0) ++connected;
        // Recent means the node answered the current or the previous broadcast.
        if (broadcast_count_ - devices_[i].last_broadcast_reply_ <= 1) ++recent;
    }
}
