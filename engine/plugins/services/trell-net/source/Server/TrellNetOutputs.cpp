// Identity, names and placement of the outputs of the flat output list.

#include <arpa/inet.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Server/TrellNetServer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

namespace {

// Both ends of the range are included.
struct ManufacturerRange {
    int first, last;
    const char* name;
};

// The ranges do not overlap. Ids 0, 4, 5, above 74 or negative match none and get the fallback
// text.
const ManufacturerRange kManufacturers[] = {
    {1, 2, "DMT"},        {11, 12, "DMT"},       {3, 3, "ADJ"},         {6, 9, "Chauvet"},
    {10, 10, "Infinity"}, {70, 74, "Infinity"},  {13, 18, "Elation"},   {19, 23, "Philips"},
    {24, 28, "LITECRAFT"}, {29, 33, "PROLIGHTS"}, {34, 34, "Zandrel"},   {35, 39, "Luxibel"},
    {40, 44, "Showtec"},  {45, 49, "Cameo"},     {50, 54, "HQ Power"},  {55, 59, "Robe"},
    {60, 64, "BLIZZARD"}, {65, 69, "ENTTEC"},
};

// snprintf cuts the value to size - 1 characters and always ends it with a zero.
void copyText(char* text, int size, const char* value) {
    if (!text || size <= 0) return;
    snprintf(text, (size_t)size, "%s", value);
}

}  // namespace

uint32_t TrellServer::getTrellNetDeviceID(int node) const {
    const TrellDevice* d = device(node);
    if (!d) return 0;
    return d->reply_ ? d->reply_info_.deviceId : (uint32_t)d->windows_[0].setup.device_id;
}

uint32_t TrellServer::getTrellNetManufacturerID(int node) const {
    const TrellDevice* d = device(node);
    if (!d) return 0;
    return d->reply_ ? d->reply_info_.manufacturerId : (uint32_t)d->windows_[0].setup.manufacturer_id;
}

// With an outputs record, a window names its output. Otherwise the window index is the output
// number.
int TrellServer::getDeviceOutputNum(int output) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return 0;
    return devices_[node].outputs_record_ ? devices_[node].windows_[window].setup.output : window;
}

int TrellServer::getOutputSegmentNum(int output) const {
    int node, window;
    return getDeviceIndex(output, node, window) ? devices_[node].windows_[window].setup.segment : 0;
}

int TrellServer::outputIsHorizontalSplit(int output) const {
    int node, window;
    return getDeviceIndex(output, node, window) ? devices_[node].horizontal_split_ : 0;
}

void TrellServer::outputSetHorizontalSplit(int output, int split) {
    int node, window;
    // The sampler knows only the two ways of dividing a buffer.
    if (getDeviceIndex(output, node, window)) devices_[node].horizontal_split_ = split ? 1 : 0;
}

// The device id times 100 plus the output number: device 4521 output 3 gives 452103.
int64_t TrellServer::getDeviceOutputID(int output) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return 0;
    return (int64_t)getTrellNetDeviceID(node) * 100 + getDeviceOutputNum(output);
}

// Outputs whose parts do not fit are skipped, so their 0 result never matches. Returns the first
// match or -1.
int TrellServer::findDeviceIndexForUniqueID(int64_t uniqueId) const {
    const int n = getNumOutputs();
    for (int k = 0; k < n; ++k)
        if (outputUniqueIdFits(k) && getOutputUniqueID(k) == (uint64_t)uniqueId) return k;
    return -1;
}

int TrellServer::findDeviceIndex(int64_t outputId, int manufacturerId) const {
    const int n = getNumOutputs();
    for (int k = 0; k < n; ++k)
        if (getDeviceOutputID(k) == outputId && getOutputManufacturerID(k) == (uint32_t)manufacturerId) return k;
    return -1;
}

// Each of the six channel records adds " - name N bits" when its type has a name; types 0 and 5
// and unknown types add nothing. Channels Red, Green and Blue at 8 bits give "Pixel Format - Red 8
// bits - Green 8 bits - Blue 8 bits".
void TrellServer::getPixelFormatDescriptionString(int node, char* text, int size) const {
    if (!text || size <= 0) return;
    text[0] = 0;
    const TrellDevice* d = device(node);
    if (!d) return;
    static const char* const kChannels[] = {nullptr, "Red",   "Green", "Blue", "Alpha", nullptr, "C",
                                            "M",     "Y",     "K",     "H",    "S",     "V"};
    char parts[6][32];
    for (int c = 0; c < 6; ++c) {
        const ChannelRecord& r = d->reply_info_.channels[c];
        const char* name = r.type < sizeof kChannels / sizeof kChannels[0] ? kChannels[r.type] : nullptr;
        if (name)
            snprintf(parts[c], sizeof parts[c], " - %s %d bits", name, (int)r.bits);
        else
            parts[c][0] = 0;
    }
    snprintf(text, (size_t)size, "Pixel Format%s%s%s%s%s%s\n", parts[0], parts[1], parts[2], parts[3], parts[4],
             parts[5]);
}

bool TrellServer::outputUniqueIdFits(int output) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return false;
    const TrellDeviceSetUp& s = devices_[node].windows_[window].setup;
    // The manufacturer id has 8 bits, the output number 8 and the segment 16:
    // larger values would run into the next field and two outputs would share an id.
    return getTrellNetManufacturerID(node) <= 0xFF && (uint32_t)s.output <= 0xFF && (uint32_t)s.segment <= 0xFFFF;
}

// Bits 0-31 hold the device id, 32-39 the manufacturer, 40-47 the output and 48-63 the segment.
// Device 7, manufacturer 3, output 1, segment 2 give 0x0002010300000007. An unknown output or
// parts too large give 0.
uint64_t TrellServer::getOutputUniqueID(int output) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return 0;
    const TrellDeviceSetUp& s = devices_[node].windows_[window].setup;
    if (!outputUniqueIdFits(output)) {
        TrellNetLog("Output %d of device id %u has ids out of range (manufacturer %u output %d segment %d): no unique id\n",
                    output, getTrellNetDeviceID(node), getTrellNetManufacturerID(node), s.output, s.segment);
        return 0;
    }
    return (uint64_t)getTrellNetDeviceID(node) | (uint64_t)getTrellNetManufacturerID(node) << 32 | (uint64_t)(uint32_t)s.output << 40 |
           (uint64_t)(uint32_t)s.segment << 48;
}

uint32_t TrellServer::getDeviceOutputTrellNetID(int output) const {
    int node, window;
    return getDeviceIndex(output, node, window) ? getTrellNetDeviceID(node) : 0;
}

uint32_t TrellServer::getOutputManufacturerID(int output) const {
    int node, window;
    return getDeviceIndex(output, node, window) ? getTrellNetManufacturerID(node) : 0;
}

// Returns the number of windows of the output's node, not a count of outputs.
int TrellServer::getNumOfOutputs(int output) const {
    int node, window;
    return getDeviceIndex(output, node, window) ? devices_[node].num_windows_ : 0;
}

// Sources in order: the window's pixel size when the node has an outputs record, falling back to
// the reported output size if the width is 0. Next, the reply size divided among the windows along
// the split. Last, the stored setup. A reply of 256x64 with 4 windows gives 64x64, or 256x16 when
// split horizontally.
void TrellServer::getOutputDeviceSize(int output, int& w, int& h) const {
    w = h = 0;
    int node, window;
    if (!getDeviceIndex(output, node, window)) return;
    const TrellDevice& d = devices_[node];
    const TrellDeviceSetUp& s = d.windows_[window].setup;
    if (d.outputs_record_) {
        w = s.pixel_width;
        h = s.pixel_height;
        if (w == 0 && s.output >= 0 && s.output < kTrellMaxOutputs) {
            w = (int)d.outputs_[s.output].width;
            h = (int)d.outputs_[s.output].height;
        }
        return;
    }
    if (d.reply_) {
        const int n = d.num_windows_ > 0 ? d.num_windows_ : 1;
        if (d.horizontal_split_) {
            w = (int)d.reply_info_.width;
            h = (int)d.reply_info_.height / n;
        } else {
            w = (int)d.reply_info_.width / n;
            h = (int)d.reply_info_.height;
        }
        return;
    }
    w = s.pixel_width;
    h = s.pixel_height;
}

// A node with no discovery reply yet gets a fixed placeholder name.
const char* TrellServer::nodeName(int node) const {
    const TrellDevice* d = device(node);
    if (!d) return nullptr;
    return d->reply_ ? d->reply_info_.name : "scanning network...";
}

std::string TrellServer::getDeviceOutputName(int output) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return {};
    return nodeName(node);
}

void TrellServer::getDeviceOutputName(int output, char* text, int size) const {
    int node, window;
    if (!text || size <= 0 || !getDeviceIndex(output, node, window)) return;
    const TrellDevice& d = devices_[node];
    if (!d.reply_ || !d.outputs_record_) {
        copyText(text, size, nodeName(node));
    } else {
        const TrellDeviceSetUp& s = d.windows_[window].setup;
        // Node, output and segment are shown counting from 1: node 0, output 2, segment 0 gives
        // "name 1-3-1".
        snprintf(text, (size_t)size, "%s %d-%d-%d", d.reply_info_.name, node + 1, s.output + 1, s.segment + 1);
    }
}

// Every range is checked; since none overlap, at most one sets the name.
void TrellServer::manufacturerIDString(int id, char* text, int size) {
    const char* name = "DONT USE!!";
    for (const ManufacturerRange& r : kManufacturers)
        if (id >= r.first && id <= r.last) name = r.name;
    copyText(text, size, name);
}

void TrellServer::getDeviceOutputManufacturerString(int output, char* text, int size) const {
    int node, window;
    if (!text || size <= 0) return;
    text[0] = 0;
    if (!getDeviceIndex(output, node, window) || !devices_[node].reply_) return;
    manufacturerIDString((int)devices_[node].reply_info_.manufacturerId, text, size);
}

// The text is kept in source_address_text_ and overwritten by the next call. An assignment count
// of 2 or more is written before the address, taking priority over a connection count of 2 or more
// written after it.
const char* TrellServer::getOutputSourceAddress(int output) {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return "0.0.0.0";
    const TrellDevice& d = devices_[node];
    char address[INET_ADDRSTRLEN];
    if (!inet_ntop(AF_INET, &d.address_.sin_addr, address, sizeof address)) snprintf(address, sizeof address, "?");
    if (d.assignment_count_ >= 2)
        snprintf(source_address_text_, sizeof source_address_text_, "(%d) %s", d.assignment_count_, address);
    else if (d.connection_count_ >= 2)
        snprintf(source_address_text_, sizeof source_address_text_, "%s (%d)", address, d.connection_count_);
    else
        snprintf(source_address_text_, sizeof source_address_text_, "%s", address);
    return source_address_text_;
}

// Stores setup as the output's window setup. Returns -1 for an unknown output.
int TrellServer::getDeviceOutputPosition(int output, const TrellDeviceSetUp& setup) {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return -1;
    devices_[node].windows_[window].setup = setup;
    if (verbose_) TrellNetLog("Set new position for %d to x %d and y %d\n", node, setup.center_x, setup.center_y);
    return 0;
}

// Copies the output's window setup into setup. Returns -1 for an unknown output.
int TrellServer::setDeviceOutputPosition(int output, TrellDeviceSetUp& setup) const {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return -1;
    setup = devices_[node].windows_[window].setup;
    return 0;
}

// The count is clamped to 1..kTrellMaxWindows. If shrinking drops the output's own window, the
// output minus its window index is returned instead of the output.
int TrellServer::setNumOfOutputs(int output, int count) {
    int node, window;
    if (!getDeviceIndex(output, node, window)) return output;
    if (count < 1) count = 1;
    if (count > kTrellMaxWindows) count = kTrellMaxWindows;
    TrellDevice& d = devices_[node];
    int result = output;
    if (d.num_windows_ > count && window >= count) result -= window;
    d.num_windows_ = count;
    int w = 0, h = 0;
    // Called after num_windows_ changes, so a node sized from its reply is divided by the new
    // count.
    getOutputDeviceSize(result, w, h);
    // Every window gets the same pixel size, no template, and output number k.
    for (int k = 0; k < count; ++k) {
        TrellDeviceSetUp& s = d.windows_[k].setup;
        if (d.reply_) {
            s.device_id = (int32_t)d.reply_info_.deviceId;
            s.manufacturer_id = (int32_t)d.reply_info_.manufacturerId;
        }
        s.pixel_width = w;
        s.pixel_height = h;
        s.template_id = -1;
        s.output = k;
    }
    return result;
}

// Copies window w into w + 1, shifting the rest up. Windows after it with the same output get
// their segment raised by one: (0,0),(0,1),(1,0) split at 0 become (0,0),(0,1),(0,2),(1,0).
void TrellServer::insertSegment(int node, int w) {
    TrellDevice* d = device(node);
    if (!d || w < 0 || w >= d->num_windows_ || d->num_windows_ >= kTrellMaxWindows) return;
    for (int k = d->num_windows_; k > w; --k) d->windows_[k] = d->windows_[k - 1];
    const int output = d->windows_[w].setup.output;
    for (int k = w + 1; k <= d->num_windows_; ++k) {
        if (d->windows_[k].setup.output != output) break;
        ++d->windows_[k].setup.segment;
    }
    ++d->num_windows_;
}

// Later windows move down one place; their segment numbers stay as they were.
void TrellServer::deleteSegment(int node, int w) {
    TrellDevice* d = device(node);
    if (!d || w < 0 || w >= d->num_windows_) return;
    for (int k = w; k + 1 < d->num_windows_; ++k) d->windows_[k] = d->windows_[k + 1];
    --d->num_windows_;
}

void TrellServer::checkWindowsSortOrder(int node) {
    TrellDevice* d = device(node);
    if (!d) return;
    const int n = d->num_windows_ > kTrellMaxWindows ? kTrellMaxWindows : d->num_windows_;
    for (int k = 0; k + 1 < n; ++k) {
        const TrellDeviceSetUp &a = d->windows_[k].setup, &b = d->windows_[k + 1].setup;
        // The key output << 16 + segment must rise strictly: output 1 segment 2 gives 0x10002.
        // Only the first break is logged.
        const int64_t ka = ((int64_t)a.output << 16) + a.segment, kb = ((int64_t)b.output << 16) + b.segment;
        if (ka >= kb) {
            TrellNetLog("!!! sort order not correct for device index %d at window %d, wrong values : %x vs %x\n", node,
                        k, (unsigned)ka, (unsigned)kb);
            break;
        }
    }
    if (!d->outputs_record_) return;
    for (int k = 0; k + 1 < n; ++k) {
        const TrellDeviceSetUp &a = d->windows_[k].setup, &b = d->windows_[k + 1].setup;
        // With an outputs record, every jump of more than one output between neighbours is logged.
        if (b.output - a.output > 1)
            TrellNetLog(
                "!!! not all ouputs have a sampling window for device index %d at window %d, wrong values : %x vs %x\n",
                node, k, (unsigned)a.output, (unsigned)b.output);
    }
}

// Splits the output's window at pixel at, which must lie between 1 and its width minus 1. Both
// halves stay in the sort order.
bool TrellServer::splitDevice(int output, int at) {
    int node, w;
    if (!getDeviceIndex(output, node, w)) return false;
    checkWindowsSortOrder(node);
    TrellDevice& d = devices_[node];
    // Read before insertSegment, whose copy becomes the second half.
    const int oldPixels = d.windows_[w].setup.pixel_width;
    if (d.num_windows_ >= kTrellMaxWindows || at <= 0 || oldPixels <= at) return false;
    insertSegment(node, w);
    TrellDeviceSetUp& first = d.windows_[w].setup;
    TrellDeviceSetUp& second = d.windows_[w + 1].setup;
    // The second half is a copy of the original, so it keeps its old pixel width minus at.
    second.pixel_width -= at;
    first.pixel_width = at;
    const int W = first.width;
    // Mapping width per pixel times at, rounded down to a multiple of 256. W 65536, oldPixels 64
    // and at 16 give A 16384, and the second half gets 49152.
    int A = (W / oldPixels) * at;
    A = A / 256 * 256;
    first.width = A;
    second.width = W - A;
    // 0.017453333 converts the rotation from degrees to radians.
    const float angle = (float)first.rotation * 0.017453333f;
    const int cx = first.center_x, cy = first.center_y;
    // Each center moves by half the other part's width along the rotation. With rotation 0 and the
    // numbers above, the first center moves back 24576 and the second moves forward 8192, so the
    // halves still cover the original span.
    first.center_x = (int)(cx - cosf(angle) * (float)(W - A) / 2);
    first.center_y = (int)(cy - sinf(angle) * (float)(W - A) / 2);
    second.center_x = (int)(cx + cosf(angle) * ((float)A / 256 * 128));
    second.center_y = (int)(cy + sinf(angle) * ((float)A / 256 * 128));
    // Both windows are recomputed from their new setups before the order is checked again.
    calcOutputWindowFromXMLDatas(node, w);
    calcOutputWindowFromXMLDatas(node, w + 1);
    checkWindowsSortOrder(node);
    return true;
}
