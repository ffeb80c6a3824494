// Nodes with several LED outputs: their outputs and formats records, what the
// host is told about them, their per-output pixel messages and their firmware.

#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Server/TrellNetFirmware.h"
#include "Server/TrellNetServer.h"
#include "Server/time/SimpleTimer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

namespace {

// Packs four characters into one number with the first in the top byte: "2812" gives '2' << 24 |
// '8' << 16 | '1' << 8 | '2'. Being constexpr, it lets the table and the default below be built at
// compile time.
constexpr uint32_t fourCC(const char (&s)[5]) {
    return (uint32_t)(uint8_t)s[0] << 24 | (uint32_t)(uint8_t)s[1] << 16 | (uint32_t)(uint8_t)s[2] << 8 |
           (uint8_t)s[3];
}

struct FormatName {
    uint32_t id;
    const char* description;
};

// Lookup table for formatDescription; an id not listed here is reported as "unsupported".
const FormatName kFormats[] = {
    {fourCC("1903"), "3 wires UCS1903 12V 800Khz"},
    {fourCC("2812"), "3 wires W2812 familly 5V 800Khz"},
    {fourCC("2912"), "3 wires UCS2912 RGBW 5V 800Khz"},
    {fourCC("A104"), "3 wires APA104 5V 800Khz"},
    {fourCC("T182"), "3 wires TM182 12V"},
    {fourCC("DMX "), "DMX output"},
    {fourCC("1003"), "3 wires INK1003 12V 800Khz"},
    {fourCC("1803"), "3 wires TM1803 5V 400KHz"},
    {fourCC("6803"), "4 wires LPD6803 12V"},
    {fourCC("A102"), "4 wires APA101 APA102C 5V"},
};

// The format every output of a node gets when the node's first outputs record arrives.
constexpr uint32_t kDefaultFormat = fourCC("2812");
// Time one frame call may spend on firmware chunks, and frames a node may take
// to accept a chunk before the update is given up.
constexpr int64_t kFirmwareBudgetMicros = 3000;
constexpr int kFirmwareMaxStalledFrames = 400;

// Replaces an owned record by a copy of another (same size: in place).
bool storeRecord(uint8_t*& stored, const uint8_t* record, uint32_t length) {
    // The first four bytes of a stored record hold its length, so a record of equal length is
    // overwritten without reallocating.
    const uint32_t old = stored ? readU32(stored) : 0;
    if (stored && old == length) {
        memcpy(stored, record, length);
        return true;
    }
    // On a failed allocation the old record stays as it was, and false tells the caller not to
    // update the decoded copy, so record and decoded form stay in step.
    uint8_t* copy = static_cast<uint8_t*>(malloc(length));
    if (!copy) return false;
    memcpy(copy, record, length);
    free(stored);
    stored = copy;
    return true;
}

}  // namespace

// Linear search of kFormats that returns a string literal, which the caller never frees.
const char* TrellServer::formatDescription(uint32_t formatId) {
    for (const FormatName& f : kFormats)
        if (f.id == formatId) return f.description;
    return "unsupported";
}

// A record that fails decoding, is null, empty or longer than kMaxRecordLength leaves the previous
// record and its decoded form as they were.
void TrellServer::setTrellForceFormat(int node, const uint8_t* record, uint32_t length) {
    TrellDevice* d = device(node);
    if (!d || !record || length == 0 || length > kMaxRecordLength) return;
    FormatsRecord decoded;
    const char* why = "";
    if (!decodeFormatsRecord(record, length, decoded, &why)) {
        // Its address identifies this call site to the limited log, which is also given `why`.
        static const char kSite = 0;
        TrellNetLimitedLog(log_limiter_, &kSite, why, "Dropped the formats record of device id %u: %s\n",
                           deviceIdOf(node), why);
        return;
    }
    // The decoded form is replaced only after the raw copy succeeded.
    if (storeRecord(d->formats_record_, record, length)) d->formats_info_ = decoded;
}

// Dropped frames are kept in a four-slot ring indexed by the broadcast cycle. A node's first
// record also lays out one window per output.
void TrellServer::setTrellForceOutput(int node, const uint8_t* record, uint32_t length) {
    TrellDevice* d = device(node);
    if (!d || !record || length == 0 || length > kMaxRecordLength) return;
    OutputsRecord decoded;
    const char* why = "";
    if (!decodeOutputsRecord(record, length, decoded, &why)) {
        static const char kSite = 0;
        TrellNetLimitedLog(log_limiter_, &kSite, why, "Dropped the outputs record of device id %u: %s\n",
                           deviceIdOf(node), why);
        return;
    }
    // This is the previous cycle's slot. The double modulo keeps the index in 0..3 for negative
    // counts: broadcast_count_ 0 gives ((-1 % 4) + 4) % 4 = 3.
    const uint32_t previousDropped = d->dropped_frames_[((broadcast_count_ - 1) % 4 + 4) % 4];
    if (d->outputs_record_) {
        if (!storeRecord(d->outputs_record_, record, length)) return;
        d->outputs_info_ = decoded;
        // The ring holds output 0's running counter only, so dropped frames are counted per node,
        // not per output.
        d->dropped_frames_[(broadcast_count_ % 4 + 4) % 4] = decoded.count ? decoded.outputs[0].droppedFrames : 0;
    } else {
        // First record: num_windows_ takes the decoded count as is, while the loop stops at
        // kTrellMaxWindows.
        if (!storeRecord(d->outputs_record_, record, length)) return;
        d->outputs_info_ = decoded;
        const int n = (int)decoded.count;
        d->num_windows_ = n;
        for (int k = 0; k < n && k < kTrellMaxWindows; ++k) {
            // Each output starts as one row of 32 LEDs in the default format.
            d->outputs_[k] = {32, 1, kDefaultFormat};
            TrellSamplingWindow& w = d->windows_[k];
            w.setup.device_id = (int32_t)deviceIdOf(node);
            w.setup.manufacturer_id = (int32_t)manufacturerIdOf(node);
            initSamplingWindow(node, k, n);
            // These are set after initSamplingWindow, so they are the sizes the window keeps.
            w.setup.pixel_width = 32;
            w.setup.pixel_height = 1;
        }
        // Buffers sized for any earlier layout are released.
        releasePixelBuffers(node);
    }
    if (!verbose_) return;
    bool shorts = false;
    for (uint32_t k = 0; k < decoded.count; ++k) shorts = shorts || decoded.outputs[k].shortCircuits != 0;
    if (shorts) {
        // One line lists the short-circuit count of each output and is cut to 254 characters.
        std::string line = "Interface " + std::to_string(deviceIdOf(node)) + " had shortcuts ";
        for (uint32_t k = 0; k < decoded.count; ++k) line += " - " + std::to_string(decoded.outputs[k].shortCircuits);
        if (line.size() > 254) line.resize(254);
        TrellNetLog("%s\n", line.c_str());
    }
    // On a node's first record this slot was not written above, so the comparison uses whatever
    // the ring already held.
    const uint32_t now = d->dropped_frames_[(broadcast_count_ % 4 + 4) % 4];
    if (now != previousDropped)
        TrellNetLog("Interface %d had dropped %d frames\n", (int)deviceIdOf(node), (int)(now - previousDropped));
}

namespace {

// Carries the server and node through walkRecords' untyped context pointer to the visitor.
struct TrellForceWalk {
    TrellServer* server;
    int node;
};

// Routes formats and outputs records to their setters and ignores any other id. It returns true
// for every record.
bool visitTrellForceRecord(uint32_t id, const uint8_t* record, uint32_t length, void* context) {
    const TrellForceWalk* walk = static_cast<const TrellForceWalk*>(context);
    if (id == kMsgFormatsRecord)
        walk->server->setTrellForceFormat(walk->node, record, length);
    else if (id == kMsgOutputsRecord)
        walk->server->setTrellForceOutput(walk->node, record, length);
    return true;
}

}  // namespace

// Reads the records that follow the discovery reply in a datagram. It then records the node's
// firmware version and decides once whether to start an update.
void TrellServer::checkTrellForce(int node, const uint8_t* datagram, int length) {
    TrellDevice* d = device(node);
    if (!d || !d->reply_ || !datagram || length <= 0) return;
    // Records begin right after the bytes the decoded reply took, so a datagram no longer than the
    // reply carries none.
    const uint32_t start = d->reply_info_.length;
    if (start < (uint32_t)length) {
        TrellForceWalk walk{this, node};
        const char* why = "";
        static const char kSite = 0;
        if (!walkRecords(datagram, (size_t)length, start, visitTrellForceRecord, &walk, &why))
            TrellNetLimitedLog(log_limiter_, &kSite, why, "Dropped discovery records of device id %u: %s\n",
                               deviceIdOf(node), why);
    }
    d = device(node);
    // Nodes without an outputs record have no version to track and stop here.
    if (!d->outputs_record_) return;
    // Any reply can claim any version (a forwarded or spoofed one too): the
    // highest the node ever reported is what it runs at least.
    const uint32_t version =
        (uint32_t)d->outputs_info_.major << 16 | (uint32_t)d->outputs_info_.minor << 8 | d->outputs_info_.revision;
    // Version 1.2.3 packs to 1 << 16 | 2 << 8 | 3 = 66051, so packed numbers compare by major
    // first, then minor, then revision.
    if (version > d->firmware_reported_version_) d->firmware_reported_version_ = version;
    // An update is considered only when all of these hold: the node has a first-seen cycle above
    // 0, streaming is allowed, no other server streams, and broadcast_count_ has passed node +
    // first_seen_cycle_ + 5 (node 3 first seen at cycle 10 needs more than 18). The check must
    // also not be done yet, and the node must have taken more than 100 buffers.
    if (d->first_seen_cycle_ <= 0 || !streaming_allowed_ || server_pool_.areOtherServersStreaming() ||
        node + d->first_seen_cycle_ + 5 >= broadcast_count_ || d->firmware_checked_ || d->buffers_sent_ <= 100)
        return;
    // Only an installed package is ever sent, and only to a node that runs an
    // older version than the package: never a downgrade.
    if (!firmware_.empty() && d->firmware_reported_version_ < firmware_.version()) sendTrellForceFirmware(node, 1);
    // The flag is set whether or not a package was sent, so this node is not checked again while
    // it stays set.
    d->firmware_checked_ = 1;
}

// Gives the dropped frames over the last two broadcast cycles: the current slot minus the slot two
// cycles back. For broadcast_count_ 5 that is slot 1 minus slot 3. The subtraction is unsigned, so
// a counter that went back wraps to a large value.
uint32_t TrellServer::getDroppedFrameCounterForOutput(int node) const {
    const TrellDevice* d = device(node);
    if (!d) return 0;
    // Positions are taken in 0..3 also for small or negative cycle numbers.
    const int c = broadcast_count_;
    const int now = ((c % 4) + 4) % 4, before = (((c - 2) % 4) + 4) % 4;
    return d->dropped_frames_[now] - d->dropped_frames_[before];
}

// Interfaces are the nodes that have an outputs record. With keep_output_index_ the count comes
// from the cached list; otherwise the table is scanned on each call.
int TrellServer::getNumInterfaces() const {
    if (keep_output_index_) {
        buildInterfaceIndex();
        return (int)interface_index_.size();
    }
    int n = 0;
    for (int i = 0; i < num_devices_; ++i)
        if (devices_[i].outputs_record_) ++n;
    return n;
}

// Maps an interface number to a node index: the iface-th node, counting from 0, that has an
// outputs record. It returns -1 for a negative or too large number.
int TrellServer::getInterfaceIndex(int iface) const {
    if (iface < 0) return -1;
    if (keep_output_index_) {
        buildInterfaceIndex();
        return iface < (int)interface_index_.size() ? interface_index_[(size_t)iface] : -1;
    }
    int n = 0;
    for (int i = 0; i < num_devices_; ++i) {
        if (!devices_[i].outputs_record_) continue;
        if (n == iface) return i;
        ++n;
    }
    return -1;
}

// Builds the list only once. While interface_index_built_ stays true the old list is returned,
// even if nodes gained or lost records since.
void TrellServer::buildInterfaceIndex() const {
    if (interface_index_built_) return;
    interface_index_.clear();
    for (int i = 0; i < num_devices_; ++i)
        if (devices_[i].outputs_record_) interface_index_.push_back(i);
    interface_index_built_ = true;
}

void TrellServer::getInterfaceName(int iface, char* text, int size) const {
    const int node = getInterfaceIndex(iface);
    // On failure text is left untouched.
    if (node < 0 || !text || size <= 0) return;
    const TrellDevice& d = devices_[node];
    // A node with no reply is shown by nodeName alone. Otherwise it shows the reply's name, node +
    // 1 and the firmware version: node 2 at 1.4.0 gives "<name> 3 (1.4.0)".
    if (!d.reply_) {
        snprintf(text, (size_t)size, "%s", nodeName(node));
        return;
    }
    snprintf(text, (size_t)size, "%s %d (%d.%d.%d)", d.reply_info_.name, node + 1, d.outputs_info_.major,
             d.outputs_info_.minor, d.outputs_info_.revision);
}

std::string TrellServer::getInterfaceName(int iface) const {
    // getInterfaceIndex's -1 goes to nodeName as is; a null name gives an empty string.
    const char* name = nodeName(getInterfaceIndex(iface));
    return name ? name : std::string();
}

void TrellServer::getInterfaceManufacturerString(int iface, char* text, int size) const {
    if (!text || size <= 0) return;
    // Cleared first, so every later early return leaves an empty string.
    text[0] = 0;
    const int node = getInterfaceIndex(iface);
    // Buffers under 33 bytes get only the empty string.
    if (node < 0 || size < 33) return;
    manufacturerIDString((int)manufacturerIdOf(node), text, size);
}

int TrellServer::getInterfaceOutputDescription(int iface, uint32_t& manufacturer, uint32_t& deviceId,
                                               uint32_t& outputs, uint32_t& major, uint32_t& minor,
                                               uint32_t& type) const {
    // The references are filled only for a known interface; on -1 they keep their values.
    const int node = getInterfaceIndex(iface);
    if (node < 0) return -1;
    const TrellDevice& d = devices_[node];
    manufacturer = manufacturerIdOf(node);
    deviceId = deviceIdOf(node);
    outputs = d.outputs_info_.count;
    major = d.outputs_info_.major;
    minor = d.outputs_info_.minor;
    type = d.outputs_info_.interfaceType;
    return 0;
}

int TrellServer::getInterfaceFormatDescription(int iface, uint32_t& numFormats, uint32_t& groupSize) const {
    const int node = getInterfaceIndex(iface);
    // Fails when the node has sent no formats record.
    if (node < 0 || !devices_[node].formats_record_) return -1;
    numFormats = devices_[node].formats_info_.count;
    groupSize = devices_[node].formats_info_.groupSize;
    return 0;
}

int TrellServer::getInterfaceFormatIndexDescription(int iface, int index, uint32_t& formatId, char* text,
                                                    int size) const {
    const int node = getInterfaceIndex(iface);
    if (node < 0 || !devices_[node].formats_record_) return -1;
    const FormatsRecord& f = devices_[node].formats_info_;
    // The index must be inside both the decoded count and the fixed array.
    if (index < 0 || (uint32_t)index >= f.count || index >= kMaxFormats) return -1;
    formatId = f.formatIds[index];
    if (text && size > 0) snprintf(text, (size_t)size, "%s", formatDescription(formatId));
    return 0;
}

int TrellServer::getInterfaceOutputIndexState(int iface, uint32_t output, uint32_t& width, uint32_t& height,
                                              uint32_t& format, uint32_t& meanPower, uint32_t& peakPower,
                                              uint32_t& state, char* text, int size) const {
    const int node = getInterfaceIndex(iface);
    if (node < 0) return -1;
    const TrellDevice& d = devices_[node];
    if (output >= d.outputs_info_.count || output >= (uint32_t)kTrellMaxOutputs) return -1;
    width = d.outputs_[output].width;
    height = d.outputs_[output].height;
    format = d.outputs_[output].format_id;
    meanPower = d.outputs_info_.outputs[output].meanPower;
    peakPower = d.outputs_info_.outputs[output].peakPower;
    const int shorts = (int)d.outputs_info_.outputs[output].shortCircuits;
    // The dropped count is node-wide, so every output of a node shows the same number.
    const int dropped = (int)getDroppedFrameCounterForOutput(node);
    // The state is 1 when this output had short circuits or the node dropped any frames.
    state = shorts != 0 || dropped != 0 ? 1 : 0;
    // Text is written only for buffers of 16 bytes or more. For example, 2 shorts and 5 dropped
    // frames give "2Sh 5Dr", and none give an empty string.
    if (text && size >= 16) {
        if (shorts && dropped)
            snprintf(text, (size_t)size, "%dSh %dDr", shorts, dropped);
        else if (shorts)
            snprintf(text, (size_t)size, "%dSh", shorts);
        else if (dropped)
            snprintf(text, (size_t)size, "%dDr", dropped);
        else
            text[0] = 0;
    }
    return 0;
}

// The height argument is ignored and every output is one row. Width is capped at
// kTrellMaxOutputLeds, and only a node with a formats record can be set.
int TrellServer::setInterfaceOutputIndexState(int iface, uint32_t output, uint32_t width, uint32_t, uint32_t format) {
    const int node = getInterfaceIndex(iface);
    if (node < 0 || !devices_[node].formats_record_ || output >= (uint32_t)kTrellMaxOutputs) return -1;
    TrellDevice& d = devices_[node];
    if (width > kTrellMaxOutputLeds) width = kTrellMaxOutputLeds;
    TrellOutputState& o = d.outputs_[output];
    const bool same = o.width == width && o.height == 1;
    o.width = width;
    o.height = 1;
    o.format_id = format;
    // A change of format alone keeps the pixel buffer and the windows.
    if (same) return 0;
    // A new size drops the buffer and its recorded size together, so no frame writes with the old
    // size.
    free(d.pixel_buffers_[output]);
    d.pixel_buffers_[output] = nullptr;
    d.pixel_buffer_sizes_[output] = 0;
    // Cut the output's segments so that their pixel widths add up to the new width.
    int first = -1, last = -1;
    // first and last bound the windows whose setup names this output.
    for (int k = 0; k < d.num_windows_ && k < kTrellMaxWindows; ++k)
        if (d.windows_[k].setup.output == (int32_t)output) {
            if (first < 0) first = k;
            last = k;
        }
    if (first >= 0) {
        int sum = 0, k = first;
        // Widths 32, 32, 32 cut to 40: the first adds 32, the second becomes 40 - 32 = 8 and the
        // third is deleted. A new width past the total grows the last window instead: 100 gives it
        // 100 - 64 = 36.
        for (; k <= last; ++k) {
            TrellDeviceSetUp& s = d.windows_[k].setup;
            if (k == last || sum + s.pixel_width >= (int)width) {
                s.pixel_width = (int)width - sum;
                s.pixel_height = 1;
                break;
            }
            sum += s.pixel_width;
        }
        int removeFrom = k + 1;
        // A cut window left at zero width is deleted too, unless it is the output's first.
        if (d.windows_[k].setup.pixel_width == 0 && k != first) removeFrom = k;
        for (int r = last; r >= removeFrom; --r) deleteSegment(node, r);
    }
    // Runs whether or not the output had windows.
    checkWindowsSortOrder(node);
    return 0;
}

// Samples each window of the node into its output's pixel buffer, then joins every output's
// message into one block and sends it.
void TrellServer::updateOneTrellForce(int node, const CBitMap* frame, int selectionMode) {
    TrellDevice* dp = device(node);
    if (!dp || !dp->outputs_record_) return;
    TrellDevice& d = *dp;
    const int outputs = (int)d.outputs_info_.count;
    if (outputs <= 0) return;
    const int bytes = bytesPerPixel(d.bits_per_pixel_);
    int previous = -1;
    uint8_t* buffer = nullptr;
    uint64_t offset = 0;
    for (int k = 0; k < d.num_windows_ && k < kTrellMaxWindows; ++k) {
        const TrellSamplingWindow& w = d.windows_[k];
        const int out = w.setup.output;
        // Consecutive windows of one output fill one buffer one after another. A change of output
        // starts at offset 0, even if that output had windows earlier in the list.
        if (out != previous) {
            previous = out;
            buffer = nullptr;
            offset = 0;
            // An output that is out of range or has zero width or height gets no buffer, and its
            // windows are skipped.
            if (out >= 0 && out < kTrellMaxOutputs && d.outputs_[out].width && d.outputs_[out].height)
                buffer = getBuffer(node, out);
        }
        if (!buffer || w.setup.pixel_width <= 0 || w.setup.pixel_height <= 0) continue;
        BufferGeometry g;
        fillBufferGeometry(d, g);
        g.width = w.setup.pixel_width;
        g.height = w.setup.pixel_height;
        g.num_windows = 1;
        const uint64_t need = (uint64_t)TrellSampler::bufferBytes(g);
        // A window that would write past the allocated size is skipped without advancing the
        // offset.
        if (kPixelHeaderSize + offset + need > d.pixel_buffer_sizes_[out]) continue;
        sampler_.updateSimpleBuffer(buffer + kPixelHeaderSize + offset, &w, g, frame, selectionMode);
        // The offset advances by the window's pixel width times bytes per pixel.
        offset += (uint64_t)w.setup.pixel_width * bytes;
    }
    // One block: a segment per output, in output order.
    uint64_t total = 0;
    for (int k = 0; k < outputs; ++k) {
        const uint8_t* b = d.pixel_buffers_[k];
        // A buffer's first four bytes give its message length; an output without a buffer takes a
        // header only.
        total += b ? readU32(b) : (uint64_t)kPixelHeaderSize;
    }
    // The length is later passed as an int, so a larger total is not sent.
    if (total > 0x7FFFFFFF) return;
    uint8_t* block = static_cast<uint8_t*>(malloc((size_t)total));
    if (!block) return;
    uint8_t* at = block;
    for (int k = 0; k < outputs; ++k) {
        uint8_t* b = d.pixel_buffers_[k];
        PixelHeader h{};
        h.frame = frame_count_;
        h.output = (uint8_t)k;
        h.ledCount = (uint16_t)d.outputs_[k].width;
        h.formatId = d.outputs_[k].format_id;
        if (b) {
            h.length = readU32(b);
            // Capping at the allocated size keeps the copy inside both the buffer and the block,
            // since total was summed from the uncapped lengths.
            if (h.length > d.pixel_buffer_sizes_[k]) h.length = d.pixel_buffer_sizes_[k];
            // The header is written into the output's own buffer before the copy, so the buffer
            // carries this frame's number and format.
            encodePixelHeader(h, b);
            memcpy(at, b, h.length);
            at += h.length;
        } else {
            // An output with no buffer still gets a header-only segment with zero LEDs, so the
            // block holds one segment per output.
            h.length = kPixelHeaderSize;
            h.ledCount = 0;
            encodePixelHeader(h, at);
            at += kPixelHeaderSize;
        }
    }
    // The block is kept with the node: an unsent tail of it outlives this call.
    const int length = (int)(at - block);
    free(d.segments_block_);
    d.segments_block_ = block;
    sendBuffer(node, block, length);
}

bool TrellServer::firmwareUpdateRunning(int node) const {
    const TrellDevice* d = device(node);
    return d && d->firmware_active_;
}

// Starts sending the installed package to a node in chunks, with mode written into every chunk. It
// needs an open socket and a package.
void TrellServer::sendTrellForceFirmware(int node, char mode) {
    TrellDevice* d = device(node);
    if (!d || d->socket_ == 0 || firmware_.empty()) return;
    TrellNetLog("sendTrellForceFirmware for index %d\n", node);
    // A pending tail of a pixel message is finished first.
    if (d->pending_length_ > 0 && !finishPendingSend(node)) {
        // A frame is still half on the wire: chunks cannot follow it now.
        TrellNetLog("sendTrellForceFirmware: device id %u is behind, update not started\n", deviceIdOf(node));
        d->firmware_checked_ = 0;
        return;
    }
    d->firmware_active_ = 1;
    d->firmware_next_chunk_ = 0;
    d->firmware_chunk_sent_ = kFirmwareChunkSize;  // nothing of a chunk pending
    d->firmware_stalled_frames_ = 0;
    d->firmware_mode_ = (uint8_t)mode;
    continueFirmwareUpdate(node);
}

// Sends as much of the update as the time budget allows and returns true while the update is still
// running. A chunk is built only when the previous one is fully on the wire, and a partly sent
// chunk resumes at firmware_chunk_sent_ on the next call.
bool TrellServer::continueFirmwareUpdate(int node) {
    TrellDevice* d = device(node);
    if (!d || !d->firmware_active_) return false;
    if (d->socket_ == 0 || firmware_.empty()) {
        d->firmware_active_ = 0;
        return false;
    }
    const uint32_t packageLength = (uint32_t)firmware_.bytes.size();
    const uint32_t count = firmwareChunkCount(packageLength);
    const int64_t start = SimpleTimer::now();
    bool progressed = false;
    for (;;) {
        if (d->firmware_chunk_sent_ >= (uint32_t)kFirmwareChunkSize) {
            if (d->firmware_next_chunk_ >= count) {
                // Every chunk is on the wire: the node restarts with the new package.
                d->firmware_active_ = 0;
                TrellNetLog("sendTrellForceFirmware: %u chunks sent to device id %u\n", count, deviceIdOf(node));
                closeConnection(node);
                return false;
            }
            const uint32_t i = d->firmware_next_chunk_;
            // Chunk i covers the package from i * kFirmwareChunkData; the last one carries only
            // what is left.
            const uint32_t offset = i * kFirmwareChunkData;
            const uint32_t left = packageLength - offset;
            FirmwareChunk c{};
            c.major = firmware_.major;
            c.minor = firmware_.minor;
            c.revision = firmware_.revision;
            c.interfaceType = firmware_.interface_type;
            c.mode = d->firmware_mode_;
            c.totalLength = packageLength;
            c.chunkCount = count;
            c.index = i;
            c.dataLength = left < (uint32_t)kFirmwareChunkData ? left : (uint32_t)kFirmwareChunkData;
            c.offset = offset;
            c.data = firmware_.bytes.data() + offset;
            // Zeroed first, so the bytes past the data are zero: the whole kFirmwareChunkSize goes
            // out whatever dataLength is.
            memset(d->firmware_chunk_, 0, sizeof d->firmware_chunk_);
            encodeFirmwareChunk(c, d->firmware_chunk_);
            d->firmware_chunk_sent_ = 0;
            ++d->firmware_next_chunk_;
        }
        // The send does not block, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
        const ssize_t n = send(d->socket_, d->firmware_chunk_ + d->firmware_chunk_sent_,
                               (size_t)(kFirmwareChunkSize - d->firmware_chunk_sent_), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            d->firmware_chunk_sent_ += (uint32_t)n;
            progressed = true;
        } else {
            // A send that returns 0 is treated as a broken pipe.
            const int error = n < 0 ? errno : EPIPE;
            if (error != EAGAIN && error != EWOULDBLOCK && error != EINTR) {
                // A chunk that cannot be finished leaves the node with a broken
                // package: stop and drop the connection so that it starts afresh.
                TrellNetLog("sendTrellForceFirmware send error %d\n", error);
                TrellNetError("send ", error);
                d->firmware_active_ = 0;
                closeConnection(node);
                return false;
            }
            // When the socket is full or the call was interrupted, the rest waits for the next
            // call.
            break;
        }
        // After kFirmwareBudgetMicros, 3 ms, the loop yields even if the socket still takes data.
        if (SimpleTimer::now() - start > kFirmwareBudgetMicros) break;
    }
    if (progressed) {
        d->firmware_stalled_frames_ = 0;
    } else if (++d->firmware_stalled_frames_ > kFirmwareMaxStalledFrames) {
        TrellNetLog("sendTrellForceFirmware: device id %u takes no more data, update aborted\n", deviceIdOf(node));
        d->firmware_active_ = 0;
        closeConnection(node);
        return false;
    }
    return true;
}
