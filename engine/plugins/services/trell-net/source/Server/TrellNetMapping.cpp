/*
 * Numbers the server's outputs and places each output's sampling window in a mapping space whose
 * full extent, for bands and grid cells, is the mapping size times 256. Output numbers come from
 * walking nodes in table order and, in each node, the windows that count as outputs. After
 * keepOutputIndex(true) that walk is cached as node/window pairs on first use. Window corners come
 * from a placement (center, size, rotation), an even horizontal band or a grid cell, and
 * sortDevices ranks outputs by unique id for getSortIndex to read.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Server/TrellNetServer.h"

namespace {

// Windows of a node that are outputs: all of a plain node's windows; of a node
// with several outputs, those whose output has LEDs.
bool windowIsOutput(const TrellDevice& d, int k) {
    // Without an outputs record every window counts; with one, the window's output must be in
    // range and that output must have a nonzero width.
    if (!d.outputs_record_) return true;
    const int output = d.windows_[k].setup.output;
    return output >= 0 && output < kTrellMaxOutputs && d.outputs_[output].width != 0;
}

int windowCount(const TrellDevice& d) {
    // Clamped so that a negative or oversized num_windows_ never indexes past windows_.
    return d.num_windows_ < 0 ? 0 : d.num_windows_ > kTrellMaxWindows ? kTrellMaxWindows : d.num_windows_;
}

// Calls visit(output, node, window) for every output in order, until it answers false.
template <typename Visit>
void forEachOutput(const std::vector<TrellDevice>& devices, int count, Visit visit) {
    // n counts only windows that pass windowIsOutput, so output numbers have no gaps: outputs in
    // node 0's windows 0 and 2 become outputs 0 and 1, and node 1's first output is 2.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const TrellDevice& d = devices[(size_t)i];
        for (int k = 0; k < windowCount(d); ++k)
            if (windowIsOutput(d, k) && !visit(n++, i, k)) return;
    }
}

}  // namespace

void TrellServer::keepOutputIndex(bool keep) {
    keep_output_index_ = keep;
    // Turning caching off drops both tables and their built flags, so a later cached query
    // rebuilds them from the current node table.
    if (keep) return;
    output_index_built_ = interface_index_built_ = false;
    output_index_.clear();
    interface_index_.clear();
}

int TrellServer::getNumOutputs() const {
    if (keep_output_index_) {
        if (!output_index_built_) {
            output_index_.clear();
            forEachOutput(devices_, num_devices_, [this](int, int node, int window) {
                output_index_.emplace_back(node, window);
                return true;
            });
            output_index_built_ = true;
        }
        return (int)output_index_.size();
    }
    int n = 0;
    forEachOutput(devices_, num_devices_, [&n](int, int, int) { return ++n, true; });
    return n;
}

bool TrellServer::getDeviceIndex(int output, int& node, int& window) const {
    // node stays -1 until the walk reaches the wanted number, which is how a miss shows at the
    // end.
    node = window = -1;
    if (output < 0) return false;
    if (keep_output_index_) {
        if (output >= getNumOutputs()) return false;
        node = output_index_[(size_t)output].first;
        window = output_index_[(size_t)output].second;
        return true;
    }
    forEachOutput(devices_, num_devices_, [&](int n, int i, int k) {
        if (n != output) return true;
        node = i;
        window = k;
        return false;
    });
    return node >= 0;
}

void TrellServer::setMappingGlobals(const TrellMappingGlobals& globals) {
    mapping_width_ = globals.width;
    mapping_height_ = globals.height;
    filter_mode_ = globals.filter_mode;
    sampler_.setMappingSize(globals.width, globals.height);
}

void TrellServer::initSamplingWindow(int node, int k, int count) {
    TrellDevice* d = device(node);
    if (!d || k < 0 || k >= kTrellMaxWindows) return;
    TrellSamplingWindow& w = d->windows_[k];
    // Only these two ids survive the memset; the window becomes output k, segment 0.
    const int32_t deviceId = w.setup.device_id, manufacturerId = w.setup.manufacturer_id;
    memset(&w, 0, sizeof w);
    // Band k starts at H*k/count and is H/count tall: a mapping height of 4 gives H 1024, and with
    // count 3, k 1 spans 341..682. A count of 0 or less gives one band over the whole height.
    const int W = mapping_width_ * 256, H = mapping_height_ * 256;
    int top = 0, bottom = H;
    if (count > 0) {
        top = (int)((int64_t)H * k / count);
        bottom = top + H / count;
    }
    w.x0 = 0, w.y0 = top, w.x1 = W, w.y1 = top, w.x2 = W, w.y2 = bottom, w.x3 = 0, w.y3 = bottom;
    w.setup.device_id = deviceId;
    w.setup.manufacturer_id = manufacturerId;
    w.setup.template_id = -1;
    w.setup.output = k;
    w.setup.segment = 0;
}

void TrellServer::calcOutputWindowFromXMLDatas(int node, int k) {
    TrellDevice* d = device(node);
    if (!d || k < 0 || k >= kTrellMaxWindows) return;
    TrellSamplingWindow& w = d->windows_[k];
    // The corners of a width by height box around the origin are rotated, rounded and moved to the
    // center: width 200, height 100 at 90 degrees turns (-100,-50) into (50,-100). Halving
    // truncates, so odd sizes lose one unit.
    const int hw = w.setup.width / 2, hh = w.setup.height / 2;
    const double a = w.setup.rotation * 3.141592653589793 / 180.0;
    const double c = cos(a), s = sin(a);
    const int cx[4] = {-hw, hw, hw, -hw}, cy[4] = {-hh, -hh, hh, hh};
    int* out[4][2] = {{&w.x0, &w.y0}, {&w.x1, &w.y1}, {&w.x2, &w.y2}, {&w.x3, &w.y3}};
    // Placements come from files and other servers: a corner beyond the int
    // range is pinned to its end rather than wrapped.
    auto corner = [](double v) {
        return v <= (double)INT_MIN ? INT_MIN : v >= (double)INT_MAX ? INT_MAX : (int)v;
    };
    for (int i = 0; i < 4; ++i) {
        *out[i][0] = corner(floor(c * cx[i] - s * cy[i] + 0.5) + w.setup.center_x);
        *out[i][1] = corner(floor(s * cx[i] + c * cy[i] + 0.5) + w.setup.center_y);
    }
}

void TrellServer::calcOutputWindowFromXMLDatas(int output) {
    int node, window;
    if (getDeviceIndex(output, node, window)) calcOutputWindowFromXMLDatas(node, window);
}

void TrellServer::sortDevices() {
    const int n = getNumOutputs();
    std::vector<std::pair<uint64_t, int>> keyed;
    keyed.reserve((size_t)n);
    for (int k = 0; k < n; ++k) keyed.emplace_back(getOutputUniqueID(k), k);
    // Outputs without a unique id keep their table order among themselves.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const std::pair<uint64_t, int>& a, const std::pair<uint64_t, int>& b) { return a.first < b.first; });
    sort_order_.clear();
    for (const auto& k : keyed) sort_order_.push_back(k.second);
}

int TrellServer::getSortIndex(int k) const {
    // Answers -1 past the end of the last sort, which setOutputWindow then refuses through
    // getDeviceIndex.
    return k >= 0 && k < (int)sort_order_.size() ? sort_order_[(size_t)k] : -1;
}

void TrellServer::setOutputWindow(int output, int row, int rows, int column, int columns) {
    int node, window;
    if (!getDeviceIndex(output, node, window) || rows < 1 || columns < 1 || row < 0 || row >= rows || column < 0 ||
        column >= columns)
        return;
    TrellSamplingWindow& w = devices_[node].windows_[window];
    // Edges come from the cell index in 64 bits, so neighbours share edges and the last cell ends
    // exactly at the mapping edge: W 1280 in 3 columns gives 0..426, 426..853 and 853..1280.
    const int64_t W = (int64_t)mapping_width_ * 256, H = (int64_t)mapping_height_ * 256;
    const int left = (int)(W * column / columns), right = (int)(W * (column + 1) / columns);
    const int top = (int)(H * row / rows), bottom = (int)(H * (row + 1) / rows);
    w.x0 = left, w.y0 = top, w.x1 = right, w.y1 = top, w.x2 = right, w.y2 = bottom, w.x3 = left, w.y3 = bottom;
    // The placement follows, so that the host and the mapping file see the cell.
    w.setup.width = right - left;
    w.setup.height = bottom - top;
    w.setup.center_x = left + (right - left) / 2;
    w.setup.center_y = top + (bottom - top) / 2;
    w.setup.rotation = 0;
}
