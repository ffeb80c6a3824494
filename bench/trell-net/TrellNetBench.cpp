// Sampler speed in LEDs per second, the frame time of the whole streaming cycle
// (read node messages, sample, send, "present") for 1, 10 and 50 nodes of 19,200
// LEDs against the 25 ms frame budget of 40 frames per second, and the real
// plug-in's frame call (p50, p99, max) while other servers are slow or out of
// reach.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "NetworkLab.h"
#include "PeerServerStandIn.h"
#include "TempHome.h"
#include "TrellNetPluginLoader.h"
#include "Server/TrellNetSampler.h"
#include "Server/TrellNetServer.h"
#include "SimulatedLedNode.h"
#include "log/TrellNetLog.h"

namespace {

// The mapping space that every sampler and server sees, 640x480 pixels; window() centres its
// windows on it.
constexpr int kFrameW = 640, kFrameH = 480;
constexpr int kNodeW = 160, kNodeH = 120;  // 19,200 LEDs
// The per-frame allowance at 40 frames per second (1000 / 40 = 25 ms), reported beside the
// measured worst frame.
constexpr double kBudgetMs = 25.0;

// A 32-bit bitmap whose map.data points into bytes; a default copy of a Frame would copy that
// pointer and still point at the original's buffer.
struct Frame {
    std::vector<uint8_t> bytes;
    CBitMap map{};
    Frame(int w, int h) : bytes((size_t)w * h * 4) {
        // Fills the frame with a fixed, non-uniform pattern, the same on every run; for example, i
        // = 4097 gives 28679 + 1 = 28680, which truncates to the byte 8.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (uint8_t)(i * 7 + i / 4096);
        map.data = bytes.data();
        map.bitsPerPixel = 32;
        map.bounds = {0, 0, (int16_t)h, (int16_t)w};
        // Rows are packed with no padding: 640 * 4 = 2560 bytes per row.
        map.rowBytes = w * 4;
    }
};

// One window and one split, as big as the node; bits is 24 or 32, giving 3 or 4 channels, and only
// 32 bits turns on white_mode 2.
BufferGeometry nodeGeometry(int bits) {
    BufferGeometry g{};
    g.width = kNodeW;
    g.height = kNodeH;
    g.num_windows = 1;
    g.split = 1;
    g.bits_per_pixel = bits;
    g.num_channels = bits / 8;
    g.white_mode = bits == 32 ? 2 : 0;
    // Identity channel order: output channel n takes source channel n.
    g.channel_map[0] = 0, g.channel_map[1] = 1, g.channel_map[2] = 2, g.channel_map[3] = 3;
    return g;
}

// A window of w x h mapping pixels centred on the mapping space, rotated by degrees.
TrellSamplingWindow window(double degrees, int w, int h) {
    // Corners are in 1/256-pixel units: hw = w * 128 is half the width times 256, and cx is the
    // frame centre in the same units.
    TrellSamplingWindow win{};
    const double a = degrees * 3.141592653589793 / 180.0, c = cos(a), s = sin(a);
    const int hw = w * 128, hh = h * 128, cx = kFrameW * 128, cy = kFrameH * 128;
    // Unrotated corners in the order (-,-), (+,-), (+,+), (-,+) around the origin.
    const int px[4] = {-hw, hw, hw, -hw}, py[4] = {-hh, -hh, hh, hh};
    int* out[4][2] = {{&win.x0, &win.y0}, {&win.x1, &win.y1}, {&win.x2, &win.y2}, {&win.x3, &win.y3}};
    // Rotates each corner and rounds it to the nearest unit with floor(+0.5), then moves it to the
    // frame centre; at 0 degrees with w = 640 and h = 480, corner 0 lands on (0, 0) and corner 1
    // on (163840, 0).
    for (int i = 0; i < 4; ++i) {
        *out[i][0] = (int)floor(c * px[i] - s * py[i] + 0.5) + cx;
        *out[i][1] = (int)floor(s * px[i] + c * py[i] + 0.5) + cy;
    }
    // The rotation is stored as whole degrees, truncated.
    win.setup.rotation = (int)degrees;
    return win;
}

// Samples a frame through 32 windows of one shape into a node of the given bits.
void sampleWindows(benchmark::State& state, const TrellSamplingWindow& shape) {
    // The argument from Arg() is the node's bits per pixel, 24 or 32.
    const int bits = (int)state.range(0);
    Frame frame(kFrameW, kFrameH);
    TrellSampler sampler;
    sampler.setMappingSize(kFrameW, kFrameH);
    // All 32 entries are copies of the same window.
    std::vector<TrellSamplingWindow> windows(32, shape);
    const BufferGeometry g = nodeGeometry(bits);
    std::vector<uint8_t> buffer((size_t)TrellSampler::bufferBytes(g));
    for (auto _ : state) {
        sampler.updateSimpleBuffer(buffer.data(), windows.data(), g, &frame.map, 0);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Each iteration fills one node of 19,200 LEDs, so the items-per-second figure reads as LEDs
    // per second.
    state.SetItemsProcessed(state.iterations() * kNodeW * kNodeH);
    state.SetLabel("LEDs/s");
}

void BM_SampleAxisAligned(benchmark::State& state) { sampleWindows(state, window(0, kFrameW, kFrameH)); }
BENCHMARK(BM_SampleAxisAligned)->Arg(24)->Arg(32);

void BM_SampleRotated(benchmark::State& state) { sampleWindows(state, window(30, 400, 300)); }
BENCHMARK(BM_SampleRotated)->Arg(24)->Arg(32);

void BM_Sample2DGeometry(benchmark::State& state) {
    const int bits = (int)state.range(0);
    Frame frame(kFrameW, kFrameH);
    TrellSampler sampler;
    // The largest geometry a node can send in one message.
    const uint32_t count = trellnet::kMaxGeometryPixels;
    // Holds the geometry header followed directly by count points; the length field counts 12
    // bytes plus 8 per point.
    std::vector<uint8_t> block(sizeof(Trell2DGeometry) + count * sizeof(TrellPoint));
    Trell2DGeometry* geo = reinterpret_cast<Trell2DGeometry*>(block.data());
    geo->length = 12 + 8 * count;
    geo->id = 8;
    geo->count = count;
    for (uint32_t i = 0; i < count; ++i) {
        // Multiplicative scrambling spreads the points around, masked to 0..65535.
        geo->points()[i].x = (i * 2654435761u) & 0xffff;
        geo->points()[i].y = (i * 40503u) & 0xffff;
    }
    TrellSamplingWindow w = window(0, kFrameW, kFrameH);
    const BufferGeometry g = nodeGeometry(bits);
    // One output entry per point, at bits / 8 bytes each; for example, 32 bits gives 4 bytes per
    // point.
    std::vector<uint8_t> buffer((size_t)count * (bits / 8));
    for (auto _ : state) {
        sampler.update2DBuffer(buffer.data(), &w, g, geo, &frame.map);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel("LEDs/s");
}
BENCHMARK(BM_Sample2DGeometry)->Arg(24)->Arg(32);

// Simulated nodes served by their own thread inside the node namespace.
class NodeFarm {
public:
    // Blocks until the worker thread sets ready to 1 (all count nodes started) or -1 (entering the
    // namespace or starting a node failed). ready is a local captured by reference; this is
    // workable because the thread writes it only once, before its poll loop, and the constructor
    // waits for that write.
    NodeFarm(NetworkLab& lab, int count) {
        std::atomic<int> ready{0};
        thread_ = std::thread([this, &lab, count, &ready] {
            NamespaceGuard in(lab, false);
            // If the namespace cannot be entered, no node is created and ready becomes -1, unless
            // count is 0.
            for (int k = 0; k < count && in.ok(); ++k) {
                SimulatedLedNode::Config c;
                // Device ids 1000 + k keep every node distinct.
                c.deviceId = 1000 + (uint32_t)k;
                c.address = lab.nodeAddress(k);
                c.width = kNodeW;
                c.height = kNodeH;
                c.keepPixels = false;
                auto node = std::make_unique<SimulatedLedNode>(c);
                // The first node that fails to start ends the loop; error_ is written here, before
                // ready is set, so the main thread reads it only after that.
                if (!node->start(&error_)) break;
                nodes_.push_back(std::move(node));
            }
            std::vector<SimulatedLedNode*> all;
            for (auto& n : nodes_) all.push_back(n.get());
            ready = (int)all.size() == count ? 1 : -1;
            while (!stop_) SimulatedLedNode::pollAll(all, 5);
        });
        while (ready == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ok_ = ready == 1;
    }
    // Setting stop_ ends the poll loop after its current pollAll call returns; join then waits for
    // the thread, so nodes_ is not destroyed while it is still being polled.
    ~NodeFarm() {
        stop_ = true;
        thread_.join();
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // The pixel-message count of the node that received the fewest; 0 when there are no nodes.
    uint64_t fewestFrames() const {
        uint64_t least = UINT64_MAX;
        for (auto& n : nodes_) least = std::min<uint64_t>(least, n->pixelMessageCount());
        return nodes_.empty() ? 0 : least;
    }

private:
    // Filled by the worker thread before ready is set; the other threads only read it afterwards.
    std::vector<std::unique_ptr<SimulatedLedNode>> nodes_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool ok_ = false;
    std::string error_;
};

void BM_StreamingCycle(benchmark::State& state) {
    const int nodes = (int)state.range(0);
    std::string why;
    if (!NetworkLab::available(&why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return;
    }
    NetworkLab lab;
    if (!lab.create(nodes, &why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return;
    }
    NodeFarm farm(lab, nodes);
    if (!farm.ok()) {
        state.SkipWithError(("skipped: simulated nodes: " + farm.error()).c_str());
        return;
    }
    // From here on, this thread works inside the namespace selected by true.
    NamespaceGuard in(lab, true);
    if (!in.ok()) {
        state.SkipWithError("skipped: cannot enter the server namespace");
        return;
    }
    Frame frame(kFrameW, kFrameH);
    TrellServer server("");
    server.setMappingGlobals({kFrameW, kFrameH, 0});
    // Discovery until every node is known and has replied in this cycle (at most 5 s).
    for (int round = 0; round < 500; ++round) {
        // A fresh veth may drop the first datagrams; ask again now and then.
        if (round % 25 == 0) server.sendDiscoveryMessage();
        // Drains every pending discovery reply before counting.
        while (server.readOneBroadcastReply()) {
        }
        // A device counts as fresh only if its last reply matches the current broadcast count. At
        // 500 rounds of 10 ms, the search gives up after about 5 s.
        int fresh = 0;
        for (int i = 0; i < server.getNumPhysicalDevices(); ++i)
            if (server.device(i)->last_broadcast_reply_ == server.broadcastCount()) ++fresh;
        if (fresh == nodes) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (server.getNumPhysicalDevices() != nodes) {
        state.SkipWithError("skipped: not every simulated node was discovered");
        return;
    }
    // The first frame opens the connections.
    server.updateDevices(&frame.map);
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        server.readDevicesMessages();
        server.updateDevices(&frame.map);
        // Only readDevicesMessages and updateDevices are timed. If a frame takes longer than 25
        // ms, the negative sleep below returns at once.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        // The next frame comes one frame period later; the nodes drain meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(25) - std::chrono::duration<double, std::milli>(ms));
    }
    // Gives the nodes time to receive the last frames before their counts are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The +1 counts the untimed frame that opened the connections; for example, 120 iterations
    // make 121 frames.
    const double frames = (double)state.iterations() + 1;
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["LEDs"] = (double)nodes * kNodeW * kNodeH;
    // The slowest node's pixel messages divided by the frames sent.
    state.counters["delivered"] = (double)farm.fewestFrames() / frames;
}
// 120 iterations at one per 25 ms cover about 3 s of streaming per node count.
BENCHMARK(BM_StreamingCycle)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// The plug-in's own log lines go to its standard output as well; they are kept
// out of the report while an object of this class lives.
class QuietStandardOutput {
public:
    QuietStandardOutput() {
        // Flushing first sends text already buffered to the real standard output before descriptor
        // 1 is redirected.
        fflush(stdout);
        saved_ = dup(1);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If /dev/null cannot be opened, output stays where it was.
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    ~QuietStandardOutput() {
        // Flushes the silenced output into /dev/null before the saved descriptor is put back.
        fflush(stdout);
        if (saved_ >= 0) {
            dup2(saved_, 1);
            close(saved_);
        }
    }

private:
    // Stays -1 when dup fails, and the destructor then restores nothing.
    int saved_ = -1;
};

// The table's SendBitMapToPanels, one node of 19,200 LEDs, while three other
// servers keep announcing themselves: one elsewhere and one on this machine that
// take connections and never answer, and one whose address nobody holds. Link
// messages go out every 300 ms cycle. Reported in milliseconds per call.
void BM_FrameCallWithSlowPeers(benchmark::State& state) {
    std::string why;
    if (!NetworkLab::available(&why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return;
    }
    TempHome home;
    NetworkLab lab;
    if (!lab.create(2, &why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return;
    }
    // Set before the plug-in is loaded and removed again after Stop.
    setenv("LUMIVANE_TRELLNET_CYCLE_MS", "300", 1);
    NodeFarm farm(lab, 1);
    std::vector<std::unique_ptr<PeerServerStandIn>> peers;
    {
        NamespaceGuard in(lab, false);
        if (in.ok()) {
            peers.push_back(std::make_unique<PeerServerStandIn>(PeerServerStandIn::Kind::Silent, lab.nodeAddress(1), ~0ull - 1));
            peers.push_back(
                std::make_unique<PeerServerStandIn>(PeerServerStandIn::Kind::Unreachable, "10.77.0.99", ~0ull - 2));
            for (auto& p : peers)
                if (!p->start(&why)) peers.clear();
        }
    }
    NamespaceGuard in(lab, true);
    TrellNetPluginLoader plugin(LUMIVANE_TRELLNET_PLUGIN);
    TrellNetService* table = plugin.table();
    if (!in.ok() || !farm.ok() || !table || peers.size() != 2) {
        state.SkipWithError("skipped: the lab, the node or the plug-in could not be set up");
        return;
    }
    peers.push_back(
        std::make_unique<PeerServerStandIn>(PeerServerStandIn::Kind::Silent, NetworkLab::serverAddress(), ~0ull - 3));
    if (!peers.back()->start(&why)) {
        state.SkipWithError(("skipped: stand-in server: " + why).c_str());
        return;
    }
    Frame frame(kFrameW, kFrameH);
    std::vector<double> times;
    {
        // Silences standard output from Start through Stop, so the plug-in's lines stay out of the
        // report.
        QuietStandardOutput quiet;
        table->Start();
        int k = 0;
        for (auto _ : state) {
            // Announces every 8th frame, so about every 200 ms at one frame per 25 ms.
            if (k++ % 8 == 0)
                for (auto& p : peers) p->announce(NetworkLab::serverAddress());
            const auto start = std::chrono::steady_clock::now();
            table->SendBitMapToPanels(&frame.map);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            times.push_back(ms);
            state.SetIterationTime(ms / 1000.0);
            // The peers are polled after the timed call, so their work does not count toward its
            // time.
            for (auto& p : peers) p->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(25) - std::chrono::duration<double, std::milli>(ms));
        }
        table->Stop();
    }
    unsetenv("LUMIVANE_TRELLNET_CYCLE_MS");
    std::sort(times.begin(), times.end());
    // Nearest-lower rank; for example, with 240 samples, q = 0.99 picks index (size_t)(0.99 * 239)
    // = 236.
    auto at = [&](double q) { return times.empty() ? 0.0 : times[(size_t)(q * (double)(times.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.empty() ? 0.0 : times.back();
    // A fixed 5 ms reference value shown beside the measured times.
    state.counters["target_max_ms"] = 5.0;
    // max(1, ...) avoids dividing by zero when no frame was timed.
    state.counters["delivered"] = (double)farm.fewestFrames() / (double)std::max<size_t>(1, times.size());
}
BENCHMARK(BM_FrameCallWithSlowPeers)->UseManualTime()->Iterations(240)->Unit(benchmark::kMillisecond);

}  // namespace

// Log echo is turned off before any benchmark runs; unrecognized arguments end the program with
// status 1.
int main(int argc, char** argv) {
    TrellNetSetLogEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
