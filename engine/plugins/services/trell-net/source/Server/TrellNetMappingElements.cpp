// Nodes and windows described by a mapping (file or another server) rather
// than by a discovery reply.

#include <cstdlib>
#include <cstring>

#include "Server/TrellNetServer.h"
#include "log/TrellNetLog.h"

using namespace trellnet;

namespace {

// Templates come from files and other servers; beyond this many they are dropped.
constexpr size_t kMaxTemplates = 1024;

}  // namespace

// Linear search on the id pair; the first match wins, and the result is -1 when nothing matches.
int TrellServer::findDeviceByIds(uint32_t deviceId, uint32_t manufacturerId) const {
    for (int i = 0; i < num_devices_; ++i)
        if (getTrellNetDeviceID(i) == deviceId && getTrellNetManufacturerID(i) == manufacturerId) return i;
    return -1;
}

int TrellServer::appendMappingNode() {
    // The new node's index is num_devices_ before the increment, which names devices_.back() only
    // while devices_ holds exactly num_devices_ nodes. The node starts zeroed, with one window and
    // a horizontal split of 1.
    if (num_devices_ >= kTrellMaxDevices) {
        TrellNetLog("Trell-Net node table full (%d nodes): mapping element dropped\n", num_devices_);
        return -1;
    }
    devices_.emplace_back();
    TrellDevice& d = devices_.back();
    memset(&d, 0, sizeof d);
    d.last_broadcast_reply_ = -1;
    d.num_windows_ = 1;
    d.horizontal_split_ = 1;
    return num_devices_++;
}

// Merges one element: an unknown node takes it as window 0, and a known node either overwrites the
// window with the same output and segment or gains a new one. Segment n above 0 goes right after
// segment n-1 of its output and is dropped when that segment is absent, so an output's segments
// stay adjacent.
void TrellServer::addDeviceFromXML(const TrellDeviceSetUp& setup) {
    if (setup.output < 0 || setup.output >= kTrellMaxOutputs || setup.segment < 0) return;
    // An update with no size or center keeps the window's current corners. A brand-new node
    // computes them anyway, and an all-zero placement puts all four corners on the origin.
    const bool placed = setup.width != 0 || setup.height != 0 || setup.center_x != 0 || setup.center_y != 0;
    const int node = findDeviceByIds((uint32_t)setup.device_id, (uint32_t)setup.manufacturer_id);
    if (node < 0) {
        const int added = appendMappingNode();
        if (added < 0) return;
        TrellNetLog("Adding mapping for device %ul %d output %d segment %d\n", (unsigned)setup.device_id,
                    setup.manufacturer_id, setup.output, setup.segment);
        devices_[added].windows_[0].setup = setup;
        calcOutputWindowFromXMLDatas(added, 0);
        if (setup.output != 0 || setup.segment != 0)
            TrellNetLog("This should not happen : First Sampling Window is not output 0 segment 0...\n");
        return;
    }
    TrellDevice& d = devices_[node];
    int target = findWindowIndex(node, setup.output, setup.segment);
    if (target < 0) {
        if (d.num_windows_ >= kTrellMaxWindows) {
            TrellNetLog("Mapping for device %u output %d segment %d dropped: the device has %d windows already\n",
                        (unsigned)setup.device_id, setup.output, setup.segment, kTrellMaxWindows);
            return;
        }
        if (setup.segment > 0) {
            const int previous = findWindowIndex(node, setup.output, setup.segment - 1);
            if (previous < 0) {
                // There is no place for a segment whose predecessor is unknown.
                TrellNetLog("Mapping for device %u output %d segment %d dropped: segment %d is missing\n",
                            (unsigned)setup.device_id, setup.output, setup.segment, setup.segment - 1);
                return;
            }
            insertSegment(node, previous);
            target = previous + 1;
        } else {
            // A segment 0 is appended after the last window, and its slot is zeroed first.
            target = d.num_windows_;
            memset(&d.windows_[target], 0, sizeof d.windows_[target]);
        }
    }
    TrellNetLog("Updating mapping for device %ul %d output %d segment %d\n", (unsigned)setup.device_id,
                setup.manufacturer_id, setup.output, setup.segment);
    d.windows_[target].setup = setup;
    // num_windows_ grows only when target lies past the current count; an inserted segment may
    // already fall inside it.
    if (d.num_windows_ < target + 1) d.num_windows_ = target + 1;
    if (placed) calcOutputWindowFromXMLDatas(node, target);
    checkWindowsSortOrder(node);
}

void TrellServer::initInterfaceOutputs(int node, const TrellInterfaceSetUp& setup) {
    TrellDevice* d = device(node);
    if (!d) return;
    // The count is clamped to kTrellMaxOutputs. Window k becomes band k of n, so 2 outputs take
    // the top and bottom halves, and num_windows_ ends at n.
    const int n = setup.num_outputs > (uint32_t)kTrellMaxOutputs ? kTrellMaxOutputs : (int)setup.num_outputs;
    const uint32_t deviceId = getTrellNetDeviceID(node), manufacturerId = getTrellNetManufacturerID(node);
    for (int k = 0; k < n; ++k) {
        const TrellInterfaceOutputSetUp& o = setup.outputs[k];
        d->outputs_[k] = {o.width, o.height, o.format_id};
        // initSamplingWindow's memset keeps only the two ids, so they go in before the call and
        // the pixel sizes after it.
        d->windows_[k].setup.device_id = (int32_t)deviceId;
        d->windows_[k].setup.manufacturer_id = (int32_t)manufacturerId;
        initSamplingWindow(node, k, n);
        d->windows_[k].setup.pixel_width = (int32_t)o.width;
        d->windows_[k].setup.pixel_height = (int32_t)o.height;
    }
    d->num_windows_ = n;
}

void TrellServer::addInterfaceFromXML(const TrellInterfaceSetUp& setup) {
    // Interfaces claiming more than 31 outputs are refused.
    if (setup.num_outputs > 31) return;
    int node = findDeviceByIds(setup.device_id, setup.manufacturer_id);
    if (node >= 0) {
        TrellNetLog("Updating interface for device %ul %d %d\n", setup.device_id, (int)setup.manufacturer_id,
                    (int)setup.num_outputs);
        // A known node keeps its records; only its output sizes and windows are redone, and
        // releasePixelBuffers follows.
        initInterfaceOutputs(node, setup);
        releasePixelBuffers(node);
        return;
    }
    node = appendMappingNode();
    if (node < 0) return;
    TrellNetLog("Adding interface for device %ul %d %d\n", setup.device_id, (int)setup.manufacturer_id,
                (int)setup.num_outputs);
    TrellDevice& d = devices_[node];
    d.windows_[0].setup.device_id = (int32_t)setup.device_id;
    d.windows_[0].setup.manufacturer_id = (int32_t)setup.manufacturer_id;
    const uint32_t n = setup.num_outputs;
    const uint32_t m = setup.num_formats > (uint32_t)kMaxFormats ? kMaxFormats : setup.num_formats;
    // The lengths grow with the counts: 3 outputs and 2 formats give 44+84=128 and 24+8=32 bytes,
    // with calloc zeroing the rest.
    const uint32_t outputsLength = 44 + 28 * n, formatsLength = 24 + 4 * m;
    d.outputs_record_ = static_cast<uint8_t*>(calloc(1, outputsLength));
    d.formats_record_ = static_cast<uint8_t*>(calloc(1, formatsLength));
    // On either failure both records are freed and nulled, and the node is left with no records,
    // so windowIsOutput counts every one of its windows.
    if (!d.outputs_record_ || !d.formats_record_) {
        free(d.outputs_record_);
        free(d.formats_record_);
        d.outputs_record_ = d.formats_record_ = nullptr;
        return;
    }
    // Each record starts with its length and message kind. The length, counts, version, type,
    // group size and format ids written here are also kept in outputs_info_ and formats_info_.
    writeU32(d.outputs_record_, outputsLength);
    writeU32(d.outputs_record_ + 4, kMsgOutputsRecord);
    writeU32(d.outputs_record_ + 8, n);
    d.outputs_record_[32] = (uint8_t)setup.major;
    d.outputs_record_[33] = (uint8_t)setup.minor;
    d.outputs_record_[35] = (uint8_t)setup.interface_type;
    memset(&d.outputs_info_, 0, sizeof d.outputs_info_);
    d.outputs_info_.length = outputsLength;
    d.outputs_info_.count = n;
    d.outputs_info_.major = (uint8_t)setup.major;
    d.outputs_info_.minor = (uint8_t)setup.minor;
    d.outputs_info_.interfaceType = (uint8_t)setup.interface_type;
    writeU32(d.formats_record_, formatsLength);
    writeU32(d.formats_record_ + 4, kMsgFormatsRecord);
    writeU32(d.formats_record_ + 8, setup.group_size);
    writeU32(d.formats_record_ + 20, m);
    memset(&d.formats_info_, 0, sizeof d.formats_info_);
    d.formats_info_.length = formatsLength;
    d.formats_info_.groupSize = setup.group_size;
    d.formats_info_.count = m;
    for (uint32_t k = 0; k < m; ++k) {
        writeU32(d.formats_record_ + 24 + 4 * k, setup.format_ids[k]);
        d.formats_info_.formatIds[k] = setup.format_ids[k];
    }
    // This runs after outputs_record_ is set, so from here on this node's windows are judged by
    // their output's width.
    initInterfaceOutputs(node, setup);
}

// Rebuilds a setup from the getters' answers for interface iface. It stays all zero if the output
// description fails, formats stay zero if their description fails, and both loops stop at
// kTrellMaxOutputs whatever count is reported.
void TrellServer::copyInterfaceSetup(int iface, TrellInterfaceSetUp& setup) const {
    memset(&setup, 0, sizeof setup);
    uint32_t maker = 0, deviceId = 0, outputs = 0, major = 0, minor = 0, type = 0;
    if (getInterfaceOutputDescription(iface, maker, deviceId, outputs, major, minor, type) != 0) return;
    setup.device_id = deviceId;
    setup.manufacturer_id = maker;
    setup.num_outputs = outputs;
    setup.major = major;
    setup.minor = minor;
    setup.interface_type = type;
    uint32_t formats = 0, group = 0;
    if (getInterfaceFormatDescription(iface, formats, group) == 0) {
        setup.num_formats = formats;
        setup.group_size = group;
        for (uint32_t k = 0; k < formats && k < (uint32_t)kTrellMaxOutputs; ++k)
            getInterfaceFormatIndexDescription(iface, (int)k, setup.format_ids[k], nullptr, 0);
    }
    for (uint32_t k = 0; k < outputs && k < (uint32_t)kTrellMaxOutputs; ++k) {
        TrellInterfaceOutputSetUp& o = setup.outputs[k];
        getInterfaceOutputIndexState(iface, k, o.width, o.height, o.format_id, o.mean_power, o.peak_power, o.state,
                                     o.state_text, sizeof o.state_text);
    }
}

// Zeroes every placement and window count but leaves the ids, outputs and segments in the windows.
// With the count at 0, findWindowIndex finds nothing, so later elements are appended from slot 0
// again.
void TrellServer::clearPlacements() {
    for (int i = 0; i < num_devices_; ++i) {
        TrellDevice& d = devices_[i];
        d.num_windows_ = 0;
        for (TrellSamplingWindow& w : d.windows_) {
            w.setup.width = w.setup.height = 0;
            w.setup.center_x = w.setup.center_y = 0;
            w.setup.rotation = w.setup.horizontal_flip = w.setup.vertical_flip = 0;
        }
    }
}

void TrellServer::recalcFirstWindows() {
    for (int i = 0; i < num_devices_; ++i) {
        const TrellDeviceSetUp& s = devices_[i].windows_[0].setup;
        // Only first windows with both a width and a height get their corners recomputed.
        if (s.width != 0 && s.height != 0) calcOutputWindowFromXMLDatas(i, 0);
    }
}

void TrellServer::addTemplateFromXML(const TrellTemplateSetUp& setup) {
    if (templates_.size() >= kMaxTemplates) {
        TrellNetLog("Template %d dropped: too many templates\n", setup.template_id);
        return;
    }
    templates_.push_back(setup);
}

int TrellServer::findWindowIndex(int node, int output, int segment) const {
    const TrellDevice* d = device(node);
    if (!d) return -1;
    const int n = d->num_windows_ < 0 ? 0 : d->num_windows_ > kTrellMaxWindows ? kTrellMaxWindows : d->num_windows_;
    for (int k = 0; k < n; ++k)
        if (d->windows_[k].setup.output == output && d->windows_[k].setup.segment == segment) return k;
    return -1;
}

// Stores setup at index, padding the table with zeroed templates up to it: index 5 on a table of 2
// adds zeroed entries 2..4 and then writes 5. Indexes from kMaxTemplates up are logged and
// dropped.
void TrellServer::getTemplate(int index, const TrellTemplateSetUp& setup) {
    if (index < 0) return;
    if ((size_t)index >= kMaxTemplates) {
        TrellNetLog("Template %d dropped: too many templates\n", setup.template_id);
        return;
    }
    if ((size_t)index >= templates_.size()) {
        TrellTemplateSetUp empty;
        memset(&empty, 0, sizeof empty);
        templates_.resize((size_t)index + 1, empty);
    }
    templates_[(size_t)index] = setup;
}

bool TrellServer::setTemplate(int index, TrellTemplateSetUp& setup) const {
    if (index < 0 || (size_t)index >= templates_.size()) return false;
    setup = templates_[(size_t)index];
    return true;
}

// Counts templates whose first byte of unused is zero; any other value there marks the template
// inactive.
int TrellServer::getNumActiveTemplates() const {
    int active = 0;
    for (const TrellTemplateSetUp& t : templates_) {
        // The inactive mark travels in the record's last four bytes, which the
        // server link passes on unchanged.
        uint8_t mark = 0;
        memcpy(&mark, &t.unused, 1);
        if (mark == 0) ++active;
    }
    return active;
}

// The first match wins, and the result is -1 when no template has the id.
int TrellServer::findTemplate(int id) const {
    for (size_t k = 0; k < templates_.size(); ++k)
        if (templates_[k].template_id == id) return (int)k;
    return -1;
}

// Later templates shift down by one, so indexes found earlier by findTemplate go stale.
void TrellServer::deleteTemplate(int index) {
    if (index >= 0 && (size_t)index < templates_.size()) templates_.erase(templates_.begin() + index);
}
